#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "AppFixture.h"
#include "ChildProcess.h"
#include "app/Runner.h"

using apptest::ChildProcess;
using apptest::RunFitgame;

TEST(Executable, HelpAndBadCommandLines) {
  auto help = RunFitgame({"--help"});
  EXPECT_EQ(help.code, 0);
  ASSERT_FALSE(help.lines.empty());
  EXPECT_NE(help.lines[0].find("fitgame"), std::string::npos);

  auto bad = RunFitgame({"--headless", "--fps", "fast"});
  EXPECT_EQ(bad.code, 2);
  EXPECT_NE(bad.errors.find("--fps: expected"), std::string::npos) << bad.errors;
  EXPECT_TRUE(bad.lines.empty());

  auto noScene = RunFitgame({"--headless", "--host", "none", "--scene", "NoSuchScene"});
  EXPECT_EQ(noScene.code, 1);
  EXPECT_NE(noScene.errors.find("cannot start the scene NoSuchScene"), std::string::npos) << noScene.errors;

  auto noScript = RunFitgame({"--headless", "--script", apptest::TempPath("missing-script.txt")});
  EXPECT_EQ(noScript.code, 1);
  EXPECT_NE(noScript.errors.find("cannot read the script"), std::string::npos);
}

TEST(Executable, ListScenesPrintsTheBuildList) {
  auto r = RunFitgame({"--list-scenes", "--content", apptest::ProbeContentDir()});
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.lines, (std::vector<std::string>{"0 Probe"}));
  const auto real = nlohmann::json::parse(apptest::ReadFile(std::string(FITGAME_CONTENT_DIR) + "/build.json"));
  auto listed = RunFitgame({"--list-scenes"});
  ASSERT_EQ(listed.lines.size(), real["scenes"].size());
  EXPECT_EQ(listed.lines[0], "0 " + real["scenes"][0].get<std::string>());
}

TEST(Executable, StdioRunsLinesInOrderAndStopsAtTheEndOfInput) {
  auto r = RunFitgame({"--headless", "--host", "stdio", "--scene", "Demo"},
                      "@pos Cube\n@active Ground\n@frames 5\n%% not a line\n@text Ground\n@pos Nope\n");
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_EQ(r.lines.at(0), "event scene Demo");
  for (const char* l : {"pos Cube 0.000 0.500 0.000", "active Ground true", "missing Nope"}) EXPECT_TRUE(r.Has(l)) << l;
  bool badLogged = false;
  for (auto& l : r.lines) badLogged = badLogged || l.rfind("log protocol: stdin line 4: line does not fit", 0) == 0;
  EXPECT_TRUE(badLogged);
  EXPECT_FALSE(r.Has("event quit"));
}

TEST(Executable, QuitEndsTheRunWithAnEvent) {
  auto r = RunFitgame({"--headless", "--host", "stdio", "--scene", "Demo"}, "@quit\n@pos Cube\n");
  EXPECT_EQ(r.code, 0);
  EXPECT_TRUE(r.Has("event quit"));
  EXPECT_FALSE(r.Has("pos Cube 0.000 0.500 0.000")) << "nothing runs after quit";
}

namespace {

// The seed a one-frame run took (its record's header holds it), and in
// `logged` the seed it said it chose ("" when it said none).
uint64_t RecordedSeed(const std::vector<std::string>& args, apptest::Seed seed, std::string& logged) {
  const std::string record = apptest::TempPath("seeded.jsonl");
  std::vector<std::string> all = {"--headless", "--host", "none",     "--scene", "Demo",
                                  "--frames",   "1",      "--record", record};
  all.insert(all.end(), args.begin(), args.end());
  auto r = RunFitgame(all, "", 60000, {}, seed);
  EXPECT_EQ(r.code, 0) << r.errors;
  const auto lines = r.Starting("log seed ");
  logged = lines.empty() ? "" : lines.front().substr(9);
  std::istringstream in(apptest::ReadFile(record));
  std::string header;
  std::getline(in, header);
  return nlohmann::json::parse(header).at("seed").get<uint64_t>();
}

}  // namespace

// Without --seed every run is a new one, and says which seed it took so it
// can be repeated; with --seed it takes that one and says nothing.
TEST(Executable, ARunWithoutASeedTakesOneFromTheClockAndLogsIt) {
  const auto seedOf = [](const std::vector<std::string>& args, std::string& logged) {
    return RecordedSeed(args, apptest::Seed::FromTheClock, logged);
  };
  std::string logged1, logged2, loggedGiven;
  const uint64_t first = seedOf({}, logged1);
  const uint64_t second = seedOf({}, logged2);
  EXPECT_EQ(logged1, std::to_string(first)) << "the seed logged is the one the run took";
  EXPECT_EQ(logged2, std::to_string(second));
  EXPECT_NE(first, second) << "two runs, two seeds";
  EXPECT_EQ(seedOf({"--seed", logged1}, loggedGiven), first);
  EXPECT_EQ(loggedGiven, "") << "a seed given is not logged again";
}

// The tests' runs can be repeated: each child gets "--seed 1" unless its test
// gives a seed, or a replay brings the recorded one.
TEST(Executable, ATestsRunTakesTheFixedSeedUnlessItGivesOne) {
  using Args = std::vector<std::string>;
  const struct {
    Args args;
    apptest::Seed seed;
    Args child;
  } cases[] = {
      {{"--scene", "Demo"}, apptest::Seed::Fixed, {"--seed", "1", "--scene", "Demo"}},
      {{}, apptest::Seed::Fixed, {"--seed", "1"}},
      {{"--scene", "Demo", "--seed", "9"}, apptest::Seed::Fixed, {"--scene", "Demo", "--seed", "9"}},
      {{"--replay", "run.jsonl"}, apptest::Seed::Fixed, {"--replay", "run.jsonl"}},
      {{"--scene", "Demo"}, apptest::Seed::FromTheClock, {"--scene", "Demo"}},
  };
  for (const auto& c : cases) EXPECT_EQ(apptest::SeededArgs(c.args, c.seed), c.child);
  std::string logged;
  EXPECT_EQ(RecordedSeed({}, apptest::Seed::Fixed, logged), 1u) << "the run took the fixed seed";
  EXPECT_EQ(logged, "") << "a seed given is not logged";
}

TEST(Executable, ScriptRunsWithAnyHost) {
  const std::string script = apptest::TempPath("demo-script.txt");
  apptest::WriteFile(script, "# a comment\n@frames 2\n@pos Cube\nCube:NoSuchOperation x\n");
  auto r = RunFitgame({"--headless", "--host", "none", "--scene", "Demo", "--script", script});
  EXPECT_EQ(r.code, 0) << r.errors;
  EXPECT_TRUE(r.Has("pos Cube 0.000 0.500 0.000"));
  bool dropped = false;
  for (auto& l : r.lines) dropped = dropped || l.find("NoSuchOperation") != std::string::npos;
  EXPECT_TRUE(dropped);
}

TEST(Executable, CheckContentPassesOnTheGamesContent) {
  auto r = RunFitgame({"--check-content"});
  EXPECT_EQ(r.code, 0) << ::testing::PrintToString(r.lines);
  ASSERT_FALSE(r.lines.empty());
  EXPECT_EQ(r.lines.back().rfind("content: ", 0), 0u);
}

namespace {

// A client of the game's TCP port; every read waits at most `ms`.
class Client {
 public:
  explicit Client(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~Client() { Close(); }
  bool connected() const { return connected_; }
  void Send(const std::string& s) { [[maybe_unused]] auto n = send(fd_, s.data(), s.size(), MSG_NOSIGNAL); }
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  std::optional<std::string> Line(int ms = 10000) {
    for (int waited = 0; waited < ms; waited += 50) {
      if (auto nl = buf_.find('\n'); nl != std::string::npos) {
        std::string l = buf_.substr(0, nl);
        buf_.erase(0, nl + 1);
        return l;
      }
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) {
        char b[4096];
        const ssize_t n = recv(fd_, b, sizeof b, 0);
        if (n <= 0) return std::nullopt;
        buf_.append(b, static_cast<size_t>(n));
      }
    }
    return std::nullopt;
  }
  std::optional<std::string> WaitFor(const std::string& prefix) {
    for (int i = 0; i < 200; ++i) {
      auto l = Line();
      if (!l || l->rfind(prefix, 0) == 0) return l;
    }
    return std::nullopt;
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  std::string buf_;
};

// The port a game started with --host tcp:0 listens on, or -1.
int ListeningPort(ChildProcess& game) {
  auto listening = game.WaitFor("log tcp: listening on 127.0.0.1:");
  return listening ? std::stoi(listening->substr(listening->rfind(':') + 1)) : -1;
}

}  // namespace

TEST(Executable, TcpServesOneClientAtATimeAndOutlivesClientsThatLeave) {
  ChildProcess game({"--headless", "--host", "tcp:0", "--scene", "Demo"});
  const int port = ListeningPort(game);
  ASSERT_GT(port, 0) << game.errors();

  {
    Client first(port);
    ASSERT_TRUE(first.connected());
    ASSERT_TRUE(game.WaitFor("log tcp: a client connected"));
    first.Send("@pos Cube\n");
    EXPECT_EQ(first.WaitFor("pos "), "pos Cube 0.000 0.500 0.000");

    Client second(port);
    ASSERT_TRUE(second.connected());
    EXPECT_EQ(second.Line(), "log tcp: busy: one client at a time");
    EXPECT_EQ(second.Line(2000), std::nullopt) << "then closed";

    first.Send("@active Cu");  // and away in the middle of the line
  }
  EXPECT_TRUE(game.WaitFor("log tcp: the client left in the middle of a line"));

  Client third(port);
  ASSERT_TRUE(third.connected());
  ASSERT_TRUE(game.WaitFor("log tcp: a client connected"));
  third.Send("%% not a line\n@frames 3\n@active Cube\n");
  EXPECT_EQ(third.WaitFor("active "), "active Cube true") << "the half line was dropped, not joined to this one";
  third.Send("@quit\n");
  EXPECT_EQ(third.WaitFor("event quit"), "event quit");
  EXPECT_EQ(game.Wait(20000), 0);
  bool badLogged = false;
  for (auto& l : game.lines()) badLogged = badLogged || l.find("line does not fit the protocol") != std::string::npos;
  EXPECT_TRUE(badLogged);
}

// What is said before the first client connects is held for it; with a time
// limit the run ends by itself after the client has come and gone (nobody
// paces the clock then: it runs in real time).
TEST(Executable, TcpHoldsEarlyLinesForTheFirstClientAndEndsAtItsTimeLimit) {
  ChildProcess game({"--headless", "--host", "tcp:0", "--scene", "Demo", "--seconds", "2"});
  const int port = ListeningPort(game);
  ASSERT_GT(port, 0) << game.errors();
  ASSERT_TRUE(game.WaitFor("event scene Demo"));
  {
    Client client(port);
    ASSERT_TRUE(client.connected());
    std::vector<std::string> before;  // what came before the news of this client
    for (auto l = client.Line(); l && *l != "log tcp: a client connected"; l = client.Line()) before.push_back(*l);
    EXPECT_NE(std::find(before.begin(), before.end(), "event scene Demo"), before.end())
        << "said while nobody was connected: " << ::testing::PrintToString(before);
    client.Send("@frames 3\n@active Cube\n");
    EXPECT_EQ(client.WaitFor("active "), "active Cube true");
  }
  EXPECT_EQ(game.Wait(15000), 0) << "the run ends at its limit once the client has left";
}

#ifdef FITGAME_HAS_WINDOW
// In a window --seconds is game time on the wall clock, and frames come no
// faster than a display shows them (the offscreen driver has no vsync: the
// fallback of 60 a second), however little a frame costs to draw.
TEST(Executable, AWindowedRunLastsItsSecondsAtTheDisplaysRate) {
  const std::string record = apptest::TempPath("windowed.jsonl");
  auto r = RunFitgame({"--host", "none", "--scene", "Demo", "--seconds", "4", "--record", record}, "", 120000,
                      {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(r.code, 0) << r.errors;
  std::istringstream in(apptest::ReadFile(record));
  nlohmann::json end;
  for (std::string l; std::getline(in, l);)
    if (!l.empty()) end = nlohmann::json::parse(l);
  ASSERT_EQ(end.value("type", ""), "end");
  const double seconds = end["t"].get<double>();
  const long frames = end["frame"].get<long>();
  EXPECT_GE(seconds, 4.0) << "the run ended before its seconds of game time";
  EXPECT_LT(seconds, 5.0);
  EXPECT_LE(frames, std::lround(seconds * 60 * 1.1) + 2) << frames << " frames in " << seconds << " s";
}

// The window runs in real time on SDL's offscreen driver (no display needed):
// lines are handled as they come, frames are drawn, a screenshot ends it.
TEST(Executable, WindowedRunTakesLinesInRealTimeAndSavesAScreenshot) {
  const std::string png = apptest::TempPath("shot.png");
  auto r = RunFitgame({"--host", "stdio", "--scene", "Demo", "--frames", "20", "--screenshot", png},
                      "@pos Cube\n@frames 3\n@active Ground\n", 120000,
                      // The GL driver keeps memory until exit; under the sanitizers that is not our leak.
                      {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(r.code, 0) << r.errors;
  EXPECT_TRUE(r.Has("pos Cube 0.000 0.500 0.000"));
  EXPECT_TRUE(r.Has("active Ground true"));
  EXPECT_TRUE(r.Has("event quit"));
  const std::string bytes = apptest::ReadFile(png);
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes.substr(1, 3), "PNG");
}

// A flood of lines cannot starve the window: each frame takes at most its
// budget of them, so twenty frames are drawn long before the flood is through.
TEST(Executable, AWindowHandlesAtMostABudgetOfLinesAFrame) {
  const std::string script = apptest::TempPath("flood.txt"), png = apptest::TempPath("flood.png");
  std::string flood;
  for (int i = 0; i < 100000; ++i) flood += "@active Cube\n";
  apptest::WriteFile(script, flood);
  auto r = RunFitgame({"--host", "none", "--scene", "Demo", "--script", script, "--frames", "20", "--screenshot", png},
                      "", 120000, {"SDL_VIDEODRIVER=offscreen", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(r.code, 0) << r.errors;
  const size_t answered = r.Starting("active Cube").size();
  EXPECT_GT(answered, 0u);
  EXPECT_LE(answered, 20u * fitgame::kLinesPerFrame) << "more lines than the frames' budget";
  EXPECT_TRUE(r.Has("event quit"));
}
#endif

// A client that stops reading is let go once it is too far behind; the game
// goes on and the next client is served. And a client that just left frees
// its place at once for the next.
TEST(Executable, TcpDropsAClientThatStopsReadingAndTakesQuickReconnects) {
  ChildProcess game({"--headless", "--host", "tcp:0", "--scene", "Demo"});
  const int port = ListeningPort(game);
  ASSERT_GT(port, 0) << game.errors();
  // The game writes every line to its standard output too: read it all the
  // while, or the game would wait on that pipe rather than on the client.
  std::optional<std::string> dropped, quit;
  std::atomic<bool> droppedSeen{false};
  std::thread drain([&] {
    dropped = game.WaitFor("log tcp: the client fell more than 4 MB behind reading; it was dropped", 60000);
    droppedSeen = true;
    quit = game.WaitFor("event quit", 60000);
  });
  {
    Client sleeper(port);
    ASSERT_TRUE(sleeper.connected());
    // Ten thousand lines whose answers are a kilobyte each, never read.
    const std::string ask = "@text " + std::string(1000, 'p') + "\n";
    std::string burst;
    for (int i = 0; i < 100; ++i) burst += ask;
    for (int i = 0; i < 100; ++i) sleeper.Send(burst);
    for (int waited = 0; !droppedSeen && waited < 30000; waited += 20)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (int round = 0; round < 30; ++round) {
    Client c(port);
    ASSERT_TRUE(c.connected());
    c.Send("@active Cube\n");
    std::optional<std::string> answer;
    for (auto l = c.Line(); l; l = c.Line())
      if (l->rfind("active ", 0) == 0 || l->find("busy") != std::string::npos) {
        answer = l;
        break;
      }
    ASSERT_EQ(answer, "active Cube true") << "round " << round;
  }
  {
    Client last(port);
    last.Send("@quit\n");
    for (auto l = last.Line(); l && *l != "event quit"; l = last.Line()) {
    }
  }
  drain.join();
  EXPECT_TRUE(dropped) << "the client that did not read was let go";
  EXPECT_EQ(quit, "event quit");
  EXPECT_EQ(game.Wait(20000), 0);
}

// A long @seconds from a client that leaves is not run to its end.
TEST(Executable, TcpALeavingClientsLongWaitIsCancelled) {
  ChildProcess game({"--headless", "--host", "tcp:0", "--scene", "Demo"});
  const int port = ListeningPort(game);
  ASSERT_GT(port, 0) << game.errors();
  {
    Client first(port);
    ASSERT_TRUE(first.connected());
    ASSERT_TRUE(game.WaitFor("log tcp: a client connected"));
    first.Send("@seconds 1000000\n");
  }
  EXPECT_TRUE(game.WaitFor("log protocol: the client that asked for the running @frames/@seconds left"));
  Client second(port);
  ASSERT_TRUE(second.connected());
  second.Send("@active Cube\n@quit\n");
  EXPECT_EQ(second.WaitFor("active "), "active Cube true");
  EXPECT_EQ(game.Wait(20000), 0);
}

// A stop signal is honoured outside the run loops too: a content check of a
// long build list stops between scenes instead of running to its end.
TEST(Executable, ALongContentCheckStopsAtASignal) {
  const std::string dir = apptest::TempPath("long-build");
  std::filesystem::create_directories(dir + "/scenes");
  std::string objects;
  for (int i = 0; i < 5000; ++i) objects += std::string(i ? "," : "") + "{\"name\": \"O" + std::to_string(i) + "\"}";
  apptest::WriteFile(dir + "/scenes/Big.json", "{\"name\": \"Big\", \"objects\": [" + objects + "]}");
  std::string build = "{\"scenes\": [";
  for (int i = 0; i < 2000; ++i) build += std::string(i ? "," : "") + "\"Big\"";
  apptest::WriteFile(dir + "/build.json", build + "]}");
  ChildProcess check({"--check-content", "--content", dir});
  // Time to start (and set its handlers) even under the sanitizers; the whole
  // check takes many seconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  check.Signal(SIGTERM);
  // An interrupted check is no clean bill: it says so and exits as a
  // signal's end does.
  EXPECT_EQ(check.Wait(60000), 128 + SIGTERM);
  std::optional<std::string> summary;
  for (auto& l : check.lines())
    if (l.rfind("content: ", 0) == 0) summary = l;
  ASSERT_TRUE(summary) << check.errors();
  const std::string said = "content: interrupted after ";
  ASSERT_EQ(summary->rfind(said, 0), 0u) << *summary;
  const int checked = std::stoi(summary->substr(said.size()));
  EXPECT_LT(checked, 2000) << *summary << ": the check ran to its end despite the signal";
  EXPECT_NE(summary->find(" of 2000 scenes, 0 problems so far"), std::string::npos) << *summary;
}

// A run a signal ends shuts down cleanly and exits with 128 + the signal's
// number, so a caller tells it from a run that ended by itself.
TEST(Executable, ARunEndedByASignalExitsWithItsNumber) {
  for (const int sig : {SIGTERM, SIGINT}) {
    ChildProcess game({"--headless", "--host", "stdio", "--scene", "Demo"});
    ASSERT_TRUE(game.WaitFor("event scene Demo")) << game.errors();
    game.Signal(sig);
    EXPECT_EQ(game.Wait(20000), 128 + sig) << sig;
  }
}

// A host that stops reading standard output (its pipe full) neither stalls
// the frames nor keeps a stop signal from ending the run; the lines it never
// took are counted in one line on standard error.
TEST(Executable, AReaderThatStopsReadingDoesNotHoldTheRunPastASignal) {
  const std::string script = apptest::TempPath("flood-script.txt");
  std::string flood;  // about 3 MB of answers, far past what a pipe holds
  for (int i = 0; i < 30000; ++i) flood += "@active Nobody/" + std::string(80, 'n') + std::to_string(i) + "\n";
  apptest::WriteFile(script, flood);
  for (const int sig : {SIGTERM, SIGINT}) {
    // Standard input stays open after the script: the run lasts until the signal.
    ChildProcess game({"--headless", "--host", "stdio", "--scene", "Demo", "--script", script, "--seed", "1"});
    // Past half a pipe's 64 KB the pipe is as good as full (writes take
    // whole pages), and the game goes on past it.
    for (int waited = 0; game.UnreadOutputBytes() < 32768 && waited < 30000; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_GE(game.UnreadOutputBytes(), 32768u) << "the game wrote nothing";
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    game.Signal(sig);
    EXPECT_EQ(game.WaitLeavingOutputUnread(15000), 128 + sig) << sig << ": still running";
    EXPECT_NE(game.errors().find("out lines could not be written: the reader did not take them"), std::string::npos)
        << game.errors();
  }
}
