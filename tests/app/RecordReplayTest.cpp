#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Protocol.h"
#include "app/Recorder.h"
#include "app/Runner.h"
#include "app/SimHost.h"
#include "support/TestWorld.h"

using apptest::Capture;
using fitgame::GameSession;
using fitgame::Protocol;

namespace {

std::vector<std::string> HostLines(const Capture& c) { return c.Starting("host "); }

// Plays a script line by line as the headless runner does.
void Play(GameSession& s, Protocol& p, const std::vector<std::string>& lines) {
  for (auto& l : lines) {
    const auto r = p.Handle(l, "script", true);
    fitgame::Pace pace;
    pace.Set(r.runFrames, r.runSeconds, s);
    while (pace.waiting(s) && !s.ended()) {
      s.Frame();
      pace.FrameDone();
    }
  }
}

}  // namespace

TEST(RecordReplay, AReplayWithoutAHostMakesTheSameHostCallsInTheSameOrder) {
  const std::string file = apptest::TempPath("run.jsonl");
  std::vector<std::string> recorded;
  {
    auto opts = apptest::ProbeOptions();
    opts.seed = 7;
    GameSession s(opts);
    Capture out(s);
    fitgame::SimHostOptions so;
    so.autoSpeed = 9;
    fitgame::SimHost sim(so, [&s](fe::HostMessage m) { s.inbox().Post(std::move(m)); });
    auto bridge = std::make_shared<fe::RegistryHostBridge>();
    sim.Register(*bridge);
    s.SetHost(bridge);
    s.AddTicker([&sim](double dt) { sim.Advance(dt); });
    fitgame::Recorder rec;
    ASSERT_TRUE(rec.Open(file, {{"type", "start"}, {"seed", 7}, {"fps", 60}, {"scene", "Probe"}}));
    s.SetRecorder(&rec);
    apptest::LoadProbe(s);
    Protocol p(s);
    Play(s, p,
         {"Call requestUserInfo", "@frames 10", "Roll", "@click Canvas/Go", "@seconds 0.5", "Call startMachine",
          "@seconds 3.2", "Roll", "@key Escape", "@frames 3", "@click Canvas/Go", "Echo 你好", "@seconds 1"});
    rec.End(s.gameTime(), s.frameCount());
    recorded = HostLines(out);
  }
  ASSERT_GT(recorded.size(), 8u);

  auto file2 = fitgame::LoadReplay(file);
  ASSERT_TRUE(file2);
  EXPECT_EQ(file2->seed, 7u);
  EXPECT_EQ(file2->scene, "Probe");
  auto opts = apptest::ProbeOptions();
  opts.seed = *file2->seed;
  GameSession s(opts);
  Capture out(s);
  fitgame::ReplayPlayer replay(std::move(*file2));
  s.SetReplay(&replay);
  Protocol p(s);
  s.SetInputRunner([&p](const std::string& l) { p.RunRecordedInput(l); });
  apptest::LoadProbe(s);
  for (int i = 0; i < 100000 && !s.replayFinished(); ++i) s.Frame();
  EXPECT_EQ(HostLines(out), recorded);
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
  EXPECT_EQ(lines[1]["text"], "a\nb");
  EXPECT_NEAR(lines[1]["t"].get<double>(), 0.5, 1e-6);
  EXPECT_EQ(lines[1]["frame"], 30);
  EXPECT_EQ(lines[2]["type"], "input");
  EXPECT_EQ(lines[2]["line"], "@click Canvas/Go");
  EXPECT_EQ(lines[3]["type"], "end");
}

TEST(RecordReplay, BadReplayLinesAreReportedWithTheirNumberAndTheRestPlays) {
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
  for (const char* expect : {"line 2: not valid JSON", "line 3: not a JSON object", "line 5: \"t\" must be",
                             "line 6: \"text\" must be a text", "line 7: unknown type", "line 8: \"t\" must be",
                             "line 11: after the end"})
    EXPECT_TRUE(tw.Logged(expect)) << expect;
  EXPECT_FALSE(fitgame::LoadReplay(apptest::TempPath("does-not-exist.jsonl")));
}
