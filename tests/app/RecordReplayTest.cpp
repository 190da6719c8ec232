/*
 * Records sessions as one JSON object per line, plays them back, and checks that host calls,
 * inputs and per-frame state come out the same. A Recorder is attached before the scene loads and
 * closed with End; LoadReplay then reads the file, and a ReplayPlayer feeds its entries to a new
 * session as frames run, with input lines going through Protocol::RunRecordedInput. Other tests
 * give LoadReplay handwritten faulty records and look for the logged reasons. Two tests also run
 * the whole program as a child process.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "AppFixture.h"
#include "ChildProcess.h"
#include "app/LineOutput.h"
#include "app/Protocol.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/SimHost.h"
#include "engine/platform/PointerInput.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "support/TestWorld.h"

using apptest::Capture;
using fitgame::GameSession;
using fitgame::Protocol;

namespace {

// The host lines are what the game says to the outside, so they serve as the measure of whether
// two runs were the same.
std::vector<std::string> HostLines(const Capture& c) { return c.Starting("host "); }

// Plays a script line by line as the headless runner does.
void Play(GameSession& s, Protocol& p, const std::vector<std::string>& lines) {
  for (auto& l : lines) {
    const auto r = p.Handle(l, "script", true);
    fitgame::Pace pace;
    pace.Set(r.runFrames, r.runSeconds, s);
    // A line that asks for no time leaves nothing to wait for, so the next line follows in the
    // same frame. A session that has ended stops the wait early.
    while (pace.waiting(s) && !s.ended()) {
      s.Frame();
      pace.FrameDone();
    }
  }
}

// What the window does each frame before drawing: lay the UI out for the
// pointer to hit.
void Layout(GameSession& s, fe::PointerInput& pointer) {
  const glm::vec2 screen(1280, 720);
  fe::Scene& scene = s.world().activeScene();
  // The screen size goes in before the frame and the UI are built from the scene, so the
  // rectangles the pointer hits belong to this size.
  fe::ApplyScreenSize(scene, screen);
  pointer.SetFrame(fe::BuildUi(scene, screen, fe::BuildFrame(scene, screen), pointer.state()));
}

// px holds left, top, width and height: a target at 100, 50 that is 200 by 40 has its centre at
// 200, 70. When the name is not found the test is marked failed but goes on, with a point outside
// the screen.
glm::vec2 CentreOf(const fe::PointerInput& pointer, const std::string& name) {
  for (auto& t : pointer.frame().targets)
    if (t.object && t.object->name() == name) return {t.px.x + t.px.z / 2, t.px.y + t.px.w / 2};
  ADD_FAILURE() << name << " is not a pointer target";
  return {-1, -1};
}

// What the game saw after each frame: the back key, the axis, the hold.
std::string FrameState(GameSession& s) {
  // Gives a string such as "31 back axis 0.000000". The frame count is part of it, so an input
  // that arrives one frame late makes two runs differ. The scene must hold Canvas/Go with a
  // PointerHandler.
  auto& in = s.world().input();
  auto* hold = s.world().activeScene().FindPath("Canvas/Go")->GetComponent<fe::PointerHandler>();
  return std::to_string(s.frameCount()) + (in.BackKeyDown() ? " back" : "") + " axis " +
         std::to_string(in.GetAxis("Horizontal")) + (hold->isPressed() ? " held" : "");
}

// A headless session playing a recording back, with the recorded seed and
// no host, as `--replay FILE --host none` runs it.
struct Replaying {
  // Member order matters: the session takes the seed from f before the player moves f away.
  explicit Replaying(fitgame::ReplayFile f)
      : session([&] {
          auto o = apptest::ProbeOptions();
          // A record without a usable seed plays with seed 1.
          o.seed = f.seed.value_or(1);
          return o;
        }()),
        out(session),
        player(std::move(f)),
        protocol(session) {
    // The session is given the address of a member and a callback holding this, so the rig has to
    // stay where it was built. Both are set before the scene loads, so the replay is in place from
    // the first frame.
    session.SetReplay(&player);
    session.SetInputRunner([this](const std::string& l) { protocol.RunRecordedInput(l); });
    apptest::LoadProbe(session);
  }
  GameSession session;
  Capture out;
  fitgame::ReplayPlayer player;
  Protocol protocol;
};

// The "input" entries of a record, in order.
std::vector<nlohmann::json> InputEntries(const std::string& file) {
  // A line that is not JSON makes parse throw, which fails the calling test.
  std::vector<nlohmann::json> inputs;
  std::istringstream in(apptest::ReadFile(file));
  for (std::string l; std::getline(in, l);)
    if (auto j = nlohmann::json::parse(l); j["type"] == "input") inputs.push_back(j);
  return inputs;
}

}  // namespace

TEST(RecordReplay, AReplayWithoutAHostMakesTheSameHostCallsInTheSameOrder) {
  const std::string file = apptest::TempPath("run.jsonl");
  std::vector<std::string> recorded;
  {
    auto opts = apptest::ProbeOptions();
    // The same seed goes into the record's header below, from where Replaying takes it.
    opts.seed = 7;
    GameSession s(opts);
    Capture out(s);
    fitgame::SimHostOptions so;
    so.autoSpeed = 9;
    // The sim's answers enter through the message queue and so land in the record. The replay has
    // no sim, and those recorded messages stand in for it.
    fitgame::SimHost sim(so, [&s](fe::HostMessage m) { s.messages().Post(std::move(m)); });
    auto bridge = std::make_shared<fe::RegistryHostBridge>();
    sim.Register(*bridge);
    s.SetHost(bridge);
    // The sim's time is moved on by the session's ticks, not by a wall clock, so its messages fall
    // on the same frames however fast the test runs.
    s.AddTicker([&sim](double dt) { sim.Advance(dt); });
    fitgame::Recorder rec;
    ASSERT_TRUE(rec.Open(file, {{"type", "start"}, {"seed", 7}, {"fps", 60}, {"scene", "Probe"}}));
    // Attached before the scene loads, so nothing the session receives from then on escapes the
    // record.
    s.SetRecorder(&rec);
    apptest::LoadProbe(s);
    Protocol p(s);
    Play(s, p,
         {"Call requestUserInfo", "@frames 10", "Roll", "@click Canvas/Go", "@seconds 0.5", "Call startMachine",
          "@seconds 3.2", "Roll", "@key Escape", "@frames 3", "@click Canvas/Go", "Echo 你好", "@seconds 1"});
    rec.End(s.gameTime(), s.frameCount());
    recorded = HostLines(out);
  }
  // Guards the comparison below, which two nearly empty lists would also pass.
  ASSERT_GT(recorded.size(), 8u);

  auto file2 = fitgame::LoadReplay(file);
  ASSERT_TRUE(file2);
  EXPECT_EQ(file2->seed, 7u);
  EXPECT_EQ(file2->scene, "Probe");
  Replaying r(std::move(*file2));
  // The bound keeps a replay that never reports its end from hanging the test; it would fail on
  // the host lines or go unfinished instead.
  for (int i = 0; i < 100000 && !r.session.replayFinished(); ++i) r.session.Frame();
  EXPECT_EQ(HostLines(r.out), recorded);
}

TEST(RecordReplay, EachLineIsOneJsonObjectWithTheGameTime) {
  const std::string file = apptest::TempPath("lines.jsonl");
  {
    GameSession s(apptest::ProbeOptions());
    fitgame::Recorder rec;
    ASSERT_TRUE(rec.Open(file, {{"type", "start"}}));
    s.SetRecorder(&rec);
    apptest::LoadProbe(s);
    Protocol p(s);
    Play(s, p, {"@frames 30", "Echo a\nb", "@click Canvas/Go", "@text Canvas/Label"});
    rec.End(s.gameTime(), s.frameCount());
  }
  std::vector<nlohmann::json> lines;
  std::istringstream in(apptest::ReadFile(file));
  for (std::string l; std::getline(in, l);) lines.push_back(nlohmann::json::parse(l));
  ASSERT_EQ(lines.size(), 4u) << "start, message, input, end; inspection is not recorded";
  EXPECT_EQ(lines[1]["type"], "message");
  EXPECT_EQ(lines[1]["operation"], "Echo");
  // The break is escaped inside the JSON, so the entry still takes one line of the file and
  // parsing brings the real break back.
  EXPECT_EQ(lines[1]["text"], "a\nb");
  // 30 frames at 60 a second make 0.5 s.
  EXPECT_NEAR(lines[1]["t"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(lines[1]["frame"], 30);
  EXPECT_EQ(lines[2]["type"], "input");
  EXPECT_EQ(lines[2]["line"], "@click Canvas/Go");
  EXPECT_EQ(lines[3]["type"], "end");
}

TEST(RecordReplay, BadReplayLinesAreReportedWithTheirNumberAndTheRestPlays) {
  // Collects the log, which Logged searches for the reported faults.
  fe::test::TestWorld tw;
  const std::string file = apptest::TempPath("bad.jsonl");
  apptest::WriteFile(file,
                     "{\"type\":\"start\",\"seed\":3}\n"
                     "not json\n"
                     "[1,2]\n"
                     "{\"type\":\"message\",\"t\":0.5,\"operation\":\"Echo\",\"text\":\"ok\"}\n"
                     "{\"type\":\"message\",\"t\":\"soon\",\"operation\":\"Echo\",\"text\":\"x\"}\n"
                     "{\"type\":\"message\",\"t\":1,\"operation\":\"Echo\"}\n"
                     "{\"type\":\"teleport\",\"t\":1}\n"
                     "{\"type\":\"input\",\"t\":-1,\"line\":\"@quit\"}\n"
                     "\n"
                     "{\"type\":\"end\",\"t\":1,\"frame\":60}\n"
                     "{\"type\":\"message\",\"t\":2,\"operation\":\"Echo\",\"text\":\"late\"}\n");
  auto r = fitgame::LoadReplay(file);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->seed, 3u);
  ASSERT_EQ(r->entries.size(), 2u);
  EXPECT_EQ(r->entries[0].message.text, "ok");
  for (const char* expect :
       {"line 2: not valid JSON", "line 3: not a JSON object", "line 5: \"t\" must be",
        "line 6: \"text\" must be a text", "line 7: unknown type", "line 8: \"t\" must be", "line 11: after the end"})
    EXPECT_TRUE(tw.Logged(expect)) << expect;
  // A file that cannot be opened gives no replay at all, unlike one with faulty lines.
  EXPECT_FALSE(fitgame::LoadReplay(apptest::TempPath("does-not-exist.jsonl")));
}

// Records from outside are bounded and checked like protocol lines: each
// fault is named with its line number and the rest plays.
TEST(RecordReplay, HostileRecordsAreBoundedAndEachFaultIsNamed) {
  fe::test::TestWorld tw;
  const std::string file = apptest::TempPath("hostile.jsonl");
  // Left open on purpose: each use below adds its own "t" and closes the object.
  const std::string msg = R"({"type":"message","operation":"Echo","text":"x",)";
  apptest::WriteFile(file, std::string(R"({"type":"start","seed":-4,"fps":0})") + "\n" +         // 1
                               R"({"type":"start","seed":9})" + "\n" +                           // 2
                               msg + R"("t":1e300})" + "\n" +                                    // 3
                               msg + R"("t":1,"frame":9223372036854775807})" + "\n" +            // 4
                               msg + R"("t":2})" + "\n" +                                        // 5
                               msg + R"("t":1.5})" + "\n" +                                      // 6
                               msg + R"("t":3})" + std::string(1, '\0') + "garbage\n" +          // 7
                               msg + R"("t":3,"pad":")" + std::string(2 << 20, 'a') + "\"}\n" +  // 8
                               msg + R"("t":4})");                                               // 9
  auto r = fitgame::LoadReplay(file);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->seed) << "a bad seed is not taken, nor the second header's";
  EXPECT_FALSE(r->fps);
  ASSERT_EQ(r->entries.size(), 3u) << "lines 5, 6 and 9 (the last without its newline)";
  EXPECT_DOUBLE_EQ(r->entries[2].t, 4);
  for (const char* expect :
       {"line 1: \"seed\" is not a whole number >= 0; \"fps\" is not a number from 1 to 1000",
        "line 2: a second start line", "line 3: \"t\" must be a game time from 0 to 1e+06 s",
        "line 4: \"frame\" must be a whole number from 0 to 100000000",
        "line 6: its time 1.5 is before the line above's 2", "line 7: a NUL byte", "line 8: a line of"})
    EXPECT_TRUE(tw.Logged(expect)) << expect;
}

// A record's header says which scene it plays and which version wrote it: a
// scene is a name inside the content folder (or a build index), and a record
// from a newer build is refused whole, naming the versions this one reads.
TEST(RecordReplay, TheHeaderNamesAPlainSceneAndAVersionThisBuildReads) {
  fe::test::TestWorld tw;
  const std::string message = R"({"type":"message","t":0.5,"operation":"Echo","text":"ok"})";
  struct Case {
    std::string header;
    std::optional<std::string> scene;  // taken from the header
    std::string refused;               // empty: played
    std::string logged;
  } cases[] = {
      {R"({"type":"start","version":2,"scene":"S1_OlympicStadium"})", "S1_OlympicStadium", "", ""},
      {R"({"type":"start","version":1,"scene":"3"})", "3", "", ""},
      {R"({"type":"start","scene":"Home"})", "Home", "", ""},
      {R"({"type":"start","version":2,"scene":"../../../../elsewhere/Evil"})", std::nullopt, "",
       "line 1: \"scene\" is not a plain scene name; the command line's value or the default is used"},
      {R"({"type":"start","version":2,"scene":"/tmp/Evil.json"})", std::nullopt, "", "not a plain scene name"},
      {R"({"type":"start","version":99,"scene":"Home"})", std::nullopt,
       "a record of version 99; this build reads versions 1 to 2", "line 1: a record of version 99"},
      {R"({"type":"start","version":"2"})", std::nullopt, "a record of version \"2\"", ""},
      {R"({"type":"start","version":0})", std::nullopt, "a record of version 0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    tw.logs.clear();
    const std::string file = apptest::TempPath("header.jsonl");
    apptest::WriteFile(file, c.header + "\n" + message + "\n");
    std::string why;
    auto r = fitgame::LoadReplay(file, &why);
    if (!c.refused.empty()) {
      EXPECT_FALSE(r);
      EXPECT_NE(why.find(c.refused), std::string::npos) << why;
    } else {
      ASSERT_TRUE(r);
      EXPECT_EQ(r->scene, c.scene);
      EXPECT_EQ(r->entries.size(), 1u);
    }
    if (!c.logged.empty()) {
      EXPECT_TRUE(tw.Logged(c.logged)) << (tw.logs.empty() ? "" : tw.logs[0]);
    }
  }
  const std::string newer = apptest::TempPath("newer.jsonl");
  apptest::WriteFile(newer, R"({"type":"start","version":99})"
                            "\n" +
                                message + "\n");
  auto run = apptest::RunFitgame({"--headless", "--replay", newer});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.errors.find("cannot read the replay " + newer + ": a record of version 99; this build reads"),
            std::string::npos)
      << run.errors;
}

// What the game echoes of a bad line stays one line of valid UTF-8.
TEST(LineOutput, ShowLineCutsAtCharactersAndShowsWhatIsNotText) {
  struct Case {
    std::string in;
    size_t max;
    std::string out;
  } cases[] = {
      {"plain", 80, "plain"},
      {std::string("a\0b\x01\x7f", 5), 80, "a\\x00b\\x01\\x7f"},
      {"two\nlines\r\t", 80, "two\\nlines\\r\\t"},
      {"bad \xff\xfe byte", 80, "bad \\xff\\xfe byte"},
      {"速度速度", 7, "速度速..."},  // never half of 速
      {"速度", 6, "速度"},
  };
  for (const auto& c : cases) EXPECT_EQ(fitgame::ShowLine(c.in, c.max), c.out) << c.in;
}

// A person at a window: mouse on an element, keys, the arrow keys' axis. They
// come in through the engine's device paths, not the protocol, and a replay
// without a window feeds them back at the same frames.
TEST(RecordReplay, InputFromAWindowIsRecordedAndReplaysHeadlessAtTheSameFrames) {
  const std::string file = apptest::TempPath("window.jsonl");
  constexpr int kFrames = 80;
  std::vector<std::string> recordedHost, recordedStates;
  {
    auto opts = apptest::ProbeOptions();
    opts.seed = 5;
    GameSession s(opts);
    Capture out(s);
    fitgame::Recorder rec;
    ASSERT_TRUE(rec.Open(file, {{"type", "start"}, {"seed", 5}, {"fps", 60}, {"scene", "Probe"}}));
    s.SetRecorder(&rec);
    apptest::LoadProbe(s);
    Protocol p(s);
    fe::PointerInput pointer(s.world());
    fe::Input& input = s.world().input();
    Layout(s, pointer);
    const glm::vec2 go = CentreOf(pointer, "Go");
    for (int i = 0; i < kFrames; ++i) {
      switch (i) {
        case 10:
          pointer.Down(go);
          break;
        case 20:
          pointer.Up(go);
          break;  // a click
        case 30:
          input.UserPressKey("Escape");
          break;
        case 40:
          input.UserSetAxis("Horizontal", -1);
          break;
        case 50:
          pointer.Down(go);
          break;
        case 55:
          pointer.Up({1, 1});
          break;  // let go elsewhere: no click
        case 60:
          input.UserSetAxis("Horizontal", 0.3f);
          break;
        case 65:
          p.Handle("@key Escape", "script", true);
          break;  // the protocol's own, recorded once
        default:
          break;
      }
      s.Frame();
      Layout(s, pointer);
      recordedStates.push_back(FrameState(s));
    }
    rec.End(s.gameTime(), s.frameCount());
    recordedHost = HostLines(out);
  }
  EXPECT_EQ(recordedHost, std::vector<std::string>{"host clicked"});

  struct Expected {
    const char* line;
    long frame;
  };
  const Expected expected[] = {{"@press Canvas/Go", 10},   {"@release Canvas/Go", 20},   {"@click Canvas/Go", 20},
                               {"@key Escape", 30},        {"@axis Horizontal -1", 40},  {"@press Canvas/Go", 50},
                               {"@release Canvas/Go", 55}, {"@axis Horizontal 0.3", 60}, {"@key Escape", 65}};
  const auto inputs = InputEntries(file);
  ASSERT_EQ(inputs.size(), std::size(expected));
  for (size_t i = 0; i < inputs.size(); ++i) {
    EXPECT_EQ(inputs[i]["line"], expected[i].line) << i;
    EXPECT_EQ(inputs[i]["frame"], expected[i].frame) << expected[i].line;
    EXPECT_NEAR(inputs[i]["t"].get<double>(), expected[i].frame / 60.0, 1e-9) << expected[i].line;
  }

  auto loaded = fitgame::LoadReplay(file);
  ASSERT_TRUE(loaded);
  Replaying r(std::move(*loaded));
  std::vector<std::string> replayedStates;
  for (int i = 0; i < kFrames; ++i) {
    r.session.Frame();
    replayedStates.push_back(FrameState(r.session));
  }
  EXPECT_EQ(HostLines(r.out), recordedHost);
  EXPECT_EQ(replayedStates, recordedStates);
}

// Input that does not take effect does not enter the record: a press on a
// button that takes none, a release with nothing held.
TEST(RecordReplay, PointerInputThatTakesNoEffectIsNotRecorded) {
  const std::string file = apptest::TempPath("noeffect.jsonl");
  {
    GameSession s(apptest::ProbeOptions());
    fitgame::Recorder rec;
    ASSERT_TRUE(rec.Open(file, {{"type", "start"}}));
    s.SetRecorder(&rec);
    apptest::LoadProbe(s);
    fe::PointerInput pointer(s.world());
    Layout(s, pointer);
    const glm::vec2 go = CentreOf(pointer, "Go");
    s.world().activeScene().FindPath("Canvas/Go")->GetComponent<fe::Button>()->interactable = false;
    pointer.Up(go);        // nothing held
    pointer.Down({1, 1});  // on no element
    pointer.Up({1, 1});
    pointer.Down(go);  // the hold is taken, the click is not
    pointer.Up(go);
    s.SetRecorder(nullptr);
    s.world().input().UserPressKey("Escape");  // after recording stopped
    rec.End(s.gameTime(), s.frameCount());
  }
  std::vector<std::string> lines;
  for (auto& j : InputEntries(file)) lines.push_back(j["line"]);
  EXPECT_EQ(lines, (std::vector<std::string>{"@press Canvas/Go", "@release Canvas/Go"}));
}

// record -> replay and record again -> replay: the same inputs at the same
// frames, the same host calls, the same length.
TEST(RecordReplay, ARecordedReplayKeepsThePersonsInputsAndItsLength) {
  const std::string script = apptest::TempPath("round.txt"), a = apptest::TempPath("round-a.jsonl"),
                    b = apptest::TempPath("round-b.jsonl");
  apptest::WriteFile(script,
                     "@seconds 1\n@click CanvasMain/buttonStart\n@seconds 3\n@click CanvasMain/speedSetting/Add\n"
                     "@seconds 2\n@click CanvasMain/buttonPause\n@seconds 1\n");
  auto first = apptest::RunFitgame(
      {"--headless", "--scene", "S1_OlympicStadium", "--auto-speed", "8", "--script", script, "--record", a});
  ASSERT_EQ(first.code, 0) << first.errors;
  auto second = apptest::RunFitgame({"--headless", "--replay", a, "--record", b});
  ASSERT_EQ(second.code, 0) << second.errors;
  auto third = apptest::RunFitgame({"--headless", "--replay", b});
  ASSERT_EQ(third.code, 0) << third.errors;
  auto body = [](const std::string& file) {
    std::vector<std::string> out;
    std::istringstream in(apptest::ReadFile(file));
    for (std::string l; std::getline(in, l);)
      if (l.find("\"type\":\"start\"") == std::string::npos) out.push_back(l);
    return out;
  };
  const auto recorded = body(a);
  EXPECT_EQ(body(b), recorded) << "every input, message and the end, at the same times and frames";
  EXPECT_EQ(std::count_if(recorded.begin(), recorded.end(),
                          [](const std::string& l) { return l.find("\"type\":\"input\"") != std::string::npos; }),
            3);
  EXPECT_EQ(second.Starting("host "), first.Starting("host "));
  EXPECT_EQ(third.Starting("host "), first.Starting("host "));
}
