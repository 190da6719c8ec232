/*
 * Exercises the text protocol at two levels: ParseProtocolLine on its own, and a Protocol bound to
 * a GameSession that has the probe scene loaded. Most tests pass a line to Handle and then read
 * the effect from the lines Capture collected or from the session's world. Handling a line does
 * not advance the clock, so whatever shows only in a frame needs explicit Frame calls afterwards.
 * The later tests cover pacing by game time and the escaping of echoed text.
 */
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/Protocol.h"
#include "app/Runner.h"
#include "app/SimHost.h"

using apptest::Capture;
using fitgame::GameSession;
using fitgame::ParseProtocolLine;
using fitgame::Protocol;
using fitgame::ProtocolLine;
using Kind = ProtocolLine::Kind;

TEST(ProtocolLineParse, SplitsMessagesCommandsAndRefusesWhatDoesNotFit) {
  struct Case {
    std::string line;
    Kind kind;
    std::string object, operation, text;
  };
  // The text is what follows the first space, kept byte for byte: "a b  c " keeps its double and
  // trailing spaces, while the carriage return ending the PauseMachine line is dropped. Invalid
  // UTF-8 makes the whole line Bad.
  const Case cases[] = {
      {R"(ReceiveData {"speed":8.5,"distance":"120"})", Kind::Message, "", "ReceiveData",
       R"({"speed":8.5,"distance":"120"})"},
      {"LoadSceneByIndex 2", Kind::Message, "", "LoadSceneByIndex", "2"},
      {"Cube:ChangeColor blue", Kind::Message, "Cube", "ChangeColor", "blue"},
      {"Canvas/Panel:Show a b  c ", Kind::Message, "Canvas/Panel", "Show", "a b  c "},
      {"CloseAndCheckout", Kind::Message, "", "CloseAndCheckout", ""},
      {"PauseMachine \r", Kind::Message, "", "PauseMachine", ""},
      {"", Kind::Skip, "", "", ""},
      {"   ", Kind::Skip, "", "", ""},
      {"# a comment", Kind::Skip, "", "", ""},
      {"{\"speed\":1}", Kind::Bad, "", "", ""},
      {":Op text", Kind::Bad, "", "", ""},
      {"Cube: text", Kind::Bad, "", "", ""},
      {"9Lives x", Kind::Bad, "", "", ""},
      {"Receive-Data x", Kind::Bad, "", "", ""},
      {"ReceiveData \xff\xfe", Kind::Bad, "", "", ""},
      {"ReceiveData \xed\xa0\x80", Kind::Bad, "", "", ""},  // a UTF-16 surrogate in UTF-8
  };
  for (const auto& c : cases) {
    const ProtocolLine l = ParseProtocolLine(c.line);
    EXPECT_EQ(l.kind, c.kind) << c.line;
    // Skip and Bad lines are compared by kind alone; the other fields count only for messages.
    if (c.kind != Kind::Message) continue;
    EXPECT_EQ(l.object, c.object) << c.line;
    EXPECT_EQ(l.operation, c.operation) << c.line;
    EXPECT_EQ(l.text, c.text) << c.line;
  }
  // The "@" is stripped and only the first word is split off, so "Horizontal -1" stays one
  // argument for the command to take apart.
  const ProtocolLine cmd = ParseProtocolLine("@axis Horizontal -1");
  EXPECT_EQ(cmd.kind, Kind::Command);
  EXPECT_EQ(cmd.command, "axis");
  EXPECT_EQ(cmd.argument, "Horizontal -1");
}

namespace {

// The session is declared first because the capture and the protocol are both constructed from it.
// Both exist before the constructor body runs, so output made while the probe scene loads is
// captured too.
struct ProtocolRig {
  ProtocolRig() : session(apptest::ProbeOptions()), out(session), protocol(session) {
    session.SetHost(std::make_shared<fitgame::ProtocolHostBridge>());
    session.PrintLog(true);
    apptest::LoadProbe(session);
  }
  // Returns the frames the line asks for without running them; a test that wants them must call
  // Run.
  long Line(const std::string& l) { return protocol.Handle(l, "test", true).runFrames; }
  double Seconds(const std::string& l) { return protocol.Handle(l, "test", true).runSeconds; }
  void Run(long frames) {
    for (long i = 0; i < frames; ++i) session.Frame();
  }
  GameSession session;
  Capture out;
  Protocol protocol;
};

}  // namespace

TEST(Protocol, MessagesTakeEffectBeforeTheNextLineAndReachAddressedObjects) {
  ProtocolRig rig;
  rig.Line("Echo first");
  rig.Line("ReceiveMobelData:Echo second");
  rig.Line("Echo");  // an empty text is still a text
  // An empty text leaves the space after "echo" in place, so the third line ends in a blank.
  EXPECT_EQ(rig.out.Starting("host echo"),
            (std::vector<std::string>{"host echo first", "host echo second", "host echo "}));
  EXPECT_EQ(rig.session.frameCount(), 0) << "messages alone do not move the clock";
}

TEST(Protocol, ClickPressKeyAndAxisActAsAUserWould) {
  ProtocolRig rig;
  rig.Line("@click Canvas/Go");
  EXPECT_TRUE(rig.out.Has("host clicked"));
  // Cleared so that the check below can see only output from the three refused clicks.
  rig.out.lines.clear();
  rig.Line("@click Canvas/Off");
  rig.Line("@click Canvas/Stuck");
  rig.Line("@click Canvas/Label");
  EXPECT_FALSE(rig.out.Has("host clicked"));
  // Each of the three paths exists but takes no click, which gives one log line apiece; a path
  // that finds nothing gives a "missing" line instead.
  EXPECT_EQ(rig.out.Starting("log protocol: test: @click").size(), 3u);
  rig.Line("@click Canvas/Nowhere");
  EXPECT_TRUE(rig.out.Has("missing Canvas/Nowhere"));

  auto* handler = rig.session.world().activeScene().FindPath("Canvas/Go")->GetComponent<fe::PointerHandler>();
  rig.Line("@press Canvas/Go");
  rig.Run(3);
  EXPECT_TRUE(handler->isPressed()) << "held between press and release";
  rig.Line("@release Canvas/Go");
  EXPECT_FALSE(handler->isPressed());

  rig.Line("@key Escape");
  // The key shows as down in the first frame after the line, and the next frame clears it.
  rig.Run(1);
  EXPECT_TRUE(rig.session.world().input().GetKeyDown("Escape"));
  rig.Run(1);
  EXPECT_FALSE(rig.session.world().input().GetKeyDown("Escape")) << "one frame only";

  rig.Line("@axis Horizontal -1");
  // Two frames, to show that an axis keeps its value where a key lasts one frame.
  rig.Run(2);
  EXPECT_FLOAT_EQ(rig.session.world().input().GetAxis("Horizontal"), -1);
}

TEST(Protocol, InspectionPrintsTextActivePositionOrMissing) {
  ProtocolRig rig;
  rig.Line("@text Canvas/Label");
  rig.Line("@active Canvas/Off");
  rig.Line("@active Canvas/Go");
  rig.Line("@pos Canvas/Go");
  rig.Line("@text Canvas/Nope");
  rig.Line("@active Nope");
  rig.Line("@pos Nope/Deeper");
  for (const char* l :
       {"text Canvas/Label hello", "active Canvas/Off false", "active Canvas/Go true",
        "pos Canvas/Go 10.000 20.000 0.000", "missing Canvas/Nope", "missing Nope", "missing Nope/Deeper"})
    EXPECT_TRUE(rig.out.Has(l)) << l;
  // A recorded run's input lines are JSON texts and may hold a line break:
  // the path is echoed on one line all the same.
  rig.protocol.RunRecordedInput("@text Canvas/La\nbel");
  rig.protocol.RunRecordedInput("@active Canvas/\rGo");
  EXPECT_TRUE(rig.out.Has("missing Canvas/La\\nbel"));
  EXPECT_TRUE(rig.out.Has("missing Canvas/\\rGo"));
  for (const std::string& l : rig.out.lines) EXPECT_EQ(l.find_first_of("\r\n"), std::string::npos) << l;
}

// A scene's name comes from its file: the announcement stays one line.
TEST(Protocol, ASceneNamedOverTwoLinesIsAnnouncedOnOne) {
  const std::string file = apptest::TempPath("two-lines.json");
  // The raw string leaves \n to the JSON parser, so the loaded name holds a real line break and
  // the announcement must turn it back into a backslash and an n.
  apptest::WriteFile(file, R"({"name": "Two\nLines", "objects": []})");
  GameSession s(apptest::ProbeOptions());
  // Must exist before the scene is loaded, since the announcement is made during loading.
  Capture out(s);
  ASSERT_TRUE(s.LoadStartScene(file));
  EXPECT_TRUE(out.Has("event scene Two\\nLines"));
}

TEST(Protocol, PacingLinesReturnFramesAndBadOnesAreLoggedAndSkipped) {
  ProtocolRig rig;
  EXPECT_EQ(rig.Line("@frames 12"), 12);
  EXPECT_DOUBLE_EQ(rig.Seconds("@seconds 1.5"), 1.5);
  EXPECT_DOUBLE_EQ(rig.Seconds("@seconds 0"), 0);
  for (const char* bad : {"@frames", "@frames -2", "@frames 1.5", "@seconds soon", "@seconds -1", "@seconds inf",
                          "@axis Horizontal", "@axis Horizontal left", "@bogus", "@click", "@text"}) {
    rig.out.lines.clear();
    EXPECT_EQ(rig.Line(bad), 0) << bad;
    // Exactly one log line per refusal: a bad line is neither silent nor reported twice.
    EXPECT_EQ(rig.out.Starting("log protocol: test: ").size(), 1u) << bad;
  }
  // Past the limits the refusal names them.
  rig.out.lines.clear();
  EXPECT_EQ(rig.Line("@frames 999999999"), 0);
  EXPECT_TRUE(rig.out.HasPart("@frames needs a whole number of frames from 0 to 100000000, got \"999999999\""));
  // 2e6 is above the limit of 1e+06, so no wait is asked for at all; the value is not cut down to
  // the limit.
  EXPECT_DOUBLE_EQ(rig.Seconds("@seconds 2e6"), 0);
  EXPECT_TRUE(rig.out.HasPart("@seconds needs a number of seconds from 0 to 1e+06"));
}

TEST(Protocol, BrokenLinesAndUnknownOperationsAreLoggedAndTheGameGoesOn) {
  ProtocolRig rig;
  rig.Line("{not a line");
  rig.Line("NoSuchOperation {}");
  rig.Line("Nobody:Echo x");
  rig.Line("Echo still here");
  EXPECT_TRUE(rig.out.HasPart("log protocol: test: line does not fit the protocol"));
  EXPECT_TRUE(rig.out.HasPart("NoSuchOperation"));
  EXPECT_TRUE(rig.out.HasPart("no object Nobody"));
  EXPECT_TRUE(rig.out.Has("host echo still here"));
}

TEST(Protocol, QuitAndUnloadAreAnnouncedOnce) {
  {
    ProtocolRig rig;
    rig.Line("@quit");
    rig.Line("@quit");
    EXPECT_EQ(rig.out.Starting("event quit").size(), 1u);
    EXPECT_TRUE(rig.session.ended());
    rig.Run(5);
    // Frame on an ended session does nothing, so five calls leave the count at 0.
    EXPECT_EQ(rig.session.frameCount(), 0) << "no frame after quit";
  }
  {
    ProtocolRig rig;
    rig.Line("UnloadGame x");
    EXPECT_TRUE(rig.out.Has("event unload"));
    EXPECT_TRUE(rig.session.ended());
  }
}

TEST(Protocol, HostCallsPrintAsHostLinesWithTheirArgumentOnOneLine) {
  ProtocolRig rig;
  rig.Line("Call requestUserInfo");
  EXPECT_TRUE(rig.out.Has("host requestUserInfo"));
  // Posting straight to the queue goes around the line parser. Post only queues; DeliverPending
  // hands the message over without running a frame.
  rig.session.messages().Post({"", "Echo", "two\nlines"});
  rig.session.DeliverPending();
  EXPECT_TRUE(rig.out.Has("host echo two\\nlines"));
}

TEST(Protocol, SimulatedHostAnswersArriveInOrderWithProtocolLines) {
  GameSession s(apptest::ProbeOptions());
  Capture out(s);
  // The sim answers by posting to the session's own queue, the same way in that protocol messages
  // use, which is what gives the two a common order.
  fitgame::SimHost sim({}, [&s](fe::HostMessage m) { s.messages().Post(std::move(m)); });
  auto bridge = std::make_shared<fe::RegistryHostBridge>();
  sim.Register(*bridge);
  s.SetHost(bridge);
  apptest::LoadProbe(s);
  Protocol p(s);
  p.Handle("Call requestUserInfo", "test", true);  // the probe calls requestUserInfo; the sim answers
  p.Handle("Echo after", "test", true);
  const auto hosts = out.Starting("host ");
  ASSERT_GE(hosts.size(), 3u);
  EXPECT_EQ(hosts[0], "host requestUserInfo");
  // A prefix test, as the rest of the line is the sim's data. The answer has to be delivered
  // before the next protocol line, hence its place between the request and the echo.
  EXPECT_EQ(hosts[1].rfind("host user {", 0), 0u) << hosts[1];
  EXPECT_EQ(hosts[2], "host echo after");
}

TEST(Protocol, SecondsAreGameTimeAndAStoppedClockCannotHangTheScript) {
  struct Case {
    float timeScale;
    long frames;
  };
  // 1.5 s of game time is 90 frames of 1/60 s. At scale 0.5 each frame adds half as much, so 180
  // are needed, and at 2 only 45. At scale 0 game time stands still and the wait ends after 90
  // frames, as at normal speed.
  const Case cases[] = {{1.f, 90}, {0.5f, 180}, {2.f, 45}, {0.f, 90}};
  for (const auto& c : cases) {
    GameSession s(apptest::ProbeOptions());
    apptest::LoadProbe(s);
    s.world().time().timeScale = c.timeScale;
    fitgame::Pace pace;
    pace.Set(0, 1.5, s);
    long n = 0;
    // The bound turns a wait that never ends into a failed count instead of a hanging test.
    while (pace.waiting(s) && n < 100000) {
      s.Frame();
      pace.FrameDone();
      ++n;
    }
    EXPECT_EQ(n, c.frames) << "time scale " << c.timeScale;
  }
}

// Whatever bytes a host puts in an object path, an operation or an
// inspected path, the lines that echo them hold no control character: a NUL
// would end the line early for a C host, an ESC sequence act on a terminal.
TEST(Protocol, ControlCharactersInWhatIsEchoedAreEscaped) {
  ProtocolRig rig;
  // The length is given because the string holds a NUL; built from the literal alone it would stop
  // after "A".
  const std::string nasty("A\0B\x1b[2J\x07", 8);
  const struct {
    std::string line, shows;
  } cases[] = {
      {nasty + ":Echo x", "no object A\\x00B\\x1b[2J\\x07"},
      {"Echo\x07\x1b[31m x", "Echo\\x07\\x1b[31m"},
      {"@pos " + nasty, "missing A\\x00B\\x1b[2J\\x07"},
      {"@text " + nasty, "missing A\\x00B\\x1b[2J\\x07"},
      {"@click Canvas/\x1b]0;title\x07", "Canvas/\\x1b]0;title\\x07"},
      {"Echo tab\there", "host echo tab\\there"},
  };
  for (const auto& c : cases) {
    rig.out.lines.clear();
    rig.Line(c.line);
    rig.session.DeliverPending();
    EXPECT_TRUE(rig.out.HasPart(c.shows)) << ::testing::PrintToString(rig.out.lines);
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there and
    // wrongly count as below 0x20.
    for (const auto& l : rig.out.lines)
      for (const char ch : l) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) << l;
  }
}
