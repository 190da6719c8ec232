#include <gtest/gtest.h>

#include <cmath>
#include <mutex>
#include <thread>

#include "AppFixture.h"
#include "app/history/HistoryStore.h"
#include "fitgame.h"

namespace {

// The mutex guards calls alone; logs and fail are used without it, from the test's main thread.
struct HostLog {
  std::mutex mutex;
  std::vector<std::string> calls;
  fitgame_session* game = nullptr;
  bool fail = false;
  std::vector<std::string> logs;
  std::vector<std::string> Calls() {
    // Returns a copy taken under the lock, so callers can inspect it without holding the mutex.
    std::lock_guard lock(mutex);
    return calls;
  }
};

int OnHostCall(void* user, const char* method, const char* arg) {
  auto* h = static_cast<HostLog*>(user);
  {
    // The inner block releases the lock before the answer is sent below, so fitgame_send never
    // runs with this mutex held.
    std::lock_guard lock(h->mutex);
    h->calls.push_back(arg ? std::string(method) + " " + arg : std::string(method));
  }
  // A host answers at once, from inside the call, as the Java host does.
  if (std::string(method) == "requestUserInfo") fitgame_send(h->game, "ReceiveUserInfo", "{\"userName\":\"c\"}");
  // Any nonzero value reports a failure; 5 has no meaning of its own.
  return h->fail ? 5 : 0;
}

void OnLog(void* user, const char* line) { static_cast<HostLog*>(user)->logs.emplace_back(line); }
void OnLogLine(void* user, const char* line) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

fitgame_session* CreateProbe() {
  // Kept in a named string because the options hold only a pointer, which must stay valid until
  // fitgame_create returns.
  const std::string dir = apptest::ProbeContentDir();
  fitgame_options o{};
  o.content_dir = dir.c_str();
  o.scene = "Probe";
  o.seed = 1;
  return fitgame_create(&o);
}

}  // namespace

TEST(CInterface, DrivesAWholeExchangeThroughTheHandle) {
  fitgame_session* g = CreateProbe();
  ASSERT_NE(g, nullptr);
  HostLog host;
  host.game = g;
  fitgame_set_host_handler(g, &OnHostCall, &host);
  fitgame_set_log_handler(g, &OnLog, &host);

  EXPECT_EQ(fitgame_send(g, "Echo", "first"), 0);
  std::thread other([g] {
    for (int i = 0; i < 50; ++i) fitgame_send(g, "Echo", ("t" + std::to_string(i)).c_str());
  });
  // Joining before the next send fixes the queue order: "first", then t0 to t49, then the Call
  // message.
  other.join();
  EXPECT_EQ(fitgame_send_to(g, "ReceiveMobelData", "Call", "requestUserInfo"), 0);
  EXPECT_EQ(fitgame_step(g, 1), FITGAME_RUNNING);
  // One "first", 50 from the thread and one requestUserInfo make 52; the answer to the last
  // becomes call 53 a frame later.
  EXPECT_EQ(host.Calls().size(), 52u) << "the host's answer, sent while the frame delivered, waits for the next one";
  EXPECT_EQ(fitgame_step(g, 1), FITGAME_RUNNING);
  auto calls = host.Calls();
  ASSERT_EQ(calls.size(), 53u);
  EXPECT_EQ(calls[0], "echo first");
  for (int i = 0; i < 50; ++i) EXPECT_EQ(calls[1 + i], "echo t" + std::to_string(i)) << "arrival order";
  EXPECT_EQ(calls[51], "requestUserInfo");
  EXPECT_EQ(calls[52], "user {\"userName\":\"c\"}");

  // A failing host is the game's business to ignore.
  host.fail = true;
  fitgame_send(g, "Echo", "ignored failure");
  EXPECT_EQ(fitgame_step(g, 1), FITGAME_RUNNING);
  EXPECT_EQ(host.Calls().back(), "echo ignored failure");

  fitgame_send(g, "NoSuchOperation", "");
  fitgame_step(g, 1);
  bool logged = false;
  for (auto& l : host.logs) logged = logged || l.find("NoSuchOperation") != std::string::npos;
  EXPECT_TRUE(logged);

  EXPECT_EQ(fitgame_run_seconds(g, 1.0), FITGAME_RUNNING);
  // Four single steps so far plus one second at the default 60 frames per second: 4 + 60 = 64.
  EXPECT_EQ(fitgame_frame_count(g), 64);
  EXPECT_NEAR(fitgame_time(g), 64 / 60.0, 1e-4);

  fitgame_send(g, "QuitGame", "");
  // Up to 10 frames are allowed but only one runs, which takes the count from 64 to 65.
  EXPECT_EQ(fitgame_step(g, 10), FITGAME_QUIT);
  EXPECT_EQ(fitgame_frame_count(g), 65) << "the quit takes effect at the end of the frame that delivered it";
  EXPECT_EQ(fitgame_step(g, 10), FITGAME_QUIT);
  fitgame_destroy(g);
}

// The game asks for its user while its first scene starts, inside
// fitgame_create: that call waits for the host's first handler.
TEST(CInterface, CallsMadeBeforeTheHandlerWaitForIt) {
  fitgame_options o{};
  o.content_dir = FITGAME_CONTENT_DIR;
  o.scene = "S1_OlympicStadium";
  fitgame_session* g = fitgame_create(&o);
  ASSERT_NE(g, nullptr);
  fitgame_step(g, 2);
  HostLog host;
  // Must be set before the handler is: the held requestUserInfo is handed over inside that call,
  // and OnHostCall answers it through game.
  host.game = g;
  fitgame_set_host_handler(g, &OnHostCall, &host);
  ASSERT_FALSE(host.Calls().empty());
  EXPECT_EQ(host.Calls()[0], "requestUserInfo");
  const size_t held = host.Calls().size();
  // Setting the same handler again must not replay the held calls, so the count stays the same.
  fitgame_set_host_handler(g, &OnHostCall, &host);
  EXPECT_EQ(host.Calls().size(), held) << "held calls go to the first handler only";
  fitgame_destroy(g);
}

// What fitgame_create logs (its first scene's start, or why it failed)
// reaches the host: by the options' handler, or held for the first handler
// set after; a host that never sets one still finds it on stderr.
TEST(CInterface, LinesLoggedWhileCreatingReachTheHostsLogHandler) {
  std::vector<std::string> fromStart;
  fitgame_options o{};
  o.content_dir = FITGAME_CONTENT_DIR;
  o.scene = "S1_OlympicStadium";
  o.log_handler = &OnLogLine;
  o.log_user = &fromStart;
  testing::internal::CaptureStderr();
  fitgame_session* g = fitgame_create(&o);
  ASSERT_NE(g, nullptr);
  fitgame_destroy(g);
  ASSERT_FALSE(fromStart.empty()) << "the scene's start logs something";

  // No handler in the options: held, then handed to the first one set.
  o.log_handler = nullptr;
  g = fitgame_create(&o);
  ASSERT_NE(g, nullptr);
  std::vector<std::string> later;
  fitgame_set_log_handler(g, &OnLogLine, &later);
  EXPECT_EQ(later, fromStart);
  fitgame_destroy(g);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "nothing went past the host's handlers";

  // Nobody sets one: the held lines go to stderr as the game first runs.
  testing::internal::CaptureStderr();
  g = fitgame_create(&o);
  const std::string beforeStep = testing::internal::GetCapturedStderr();
  testing::internal::CaptureStderr();
  fitgame_step(g, 1);
  const std::string afterStep = testing::internal::GetCapturedStderr();
  fitgame_destroy(g);
  EXPECT_EQ(beforeStep, "");
  EXPECT_NE(afterStep.find(fromStart.front()), std::string::npos) << afterStep;

  // A failed create tells the options' handler why.
  std::vector<std::string> failed;
  o.scene = "NoSuchScene";
  o.log_handler = &OnLogLine;
  o.log_user = &failed;
  EXPECT_EQ(fitgame_create(&o), nullptr);
  bool named = false;
  for (const auto& l : failed) named = named || l.find("NoSuchScene") != std::string::npos;
  EXPECT_TRUE(named) << ::testing::PrintToString(failed);
}

TEST(CInterface, UnloadQuitAndBadArguments) {
  fitgame_session* g = CreateProbe();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(fitgame_send(g, nullptr, "x"), -1);
  EXPECT_EQ(fitgame_send(g, "Echo", nullptr), -1);
  EXPECT_EQ(fitgame_send(nullptr, "Echo", "x"), -1);
  // No handler: calls fail quietly and the game goes on.
  fitgame_send(g, "Echo", "nobody hears");
  EXPECT_EQ(fitgame_step(g, 2), FITGAME_RUNNING);
  fitgame_unload(g);
  EXPECT_EQ(fitgame_state(g), FITGAME_UNLOADED);
  EXPECT_EQ(fitgame_step(g, 5), FITGAME_UNLOADED);
  fitgame_destroy(g);

  g = CreateProbe();
  fitgame_quit(g);
  // The state changes at once, with no frame run in between.
  EXPECT_EQ(fitgame_state(g), FITGAME_QUIT);
  fitgame_destroy(g);
  // Passes when the process survives: destroying NULL has to do nothing.
  fitgame_destroy(nullptr);

  fitgame_options o{};
  const std::string dir = apptest::ProbeContentDir();
  o.content_dir = dir.c_str();
  o.scene = "NoSuchScene";
  EXPECT_EQ(fitgame_create(&o), nullptr);
}

TEST(CInterface, AHostChoosesTheHistoryFileOrNone) {
  const std::string refused = apptest::TempPath("not-history.txt");
  apptest::WriteFile(refused, "a host's own notes\n");
  const std::string db = apptest::TempPath("embedded.db");
  fitgame_options o{};
  o.scene = "S1_OlympicStadium";
  std::vector<std::string> logs;
  o.log_handler = OnLogLine;
  o.log_user = &logs;
  fitgame_session* g = fitgame_create(&o);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(fitgame_set_history(g, refused.c_str()), -1);
  EXPECT_EQ(apptest::ReadFile(refused), "a host's own notes\n");
  bool said = false;
  for (const auto& l : logs) said |= l.find("history: " + refused + " is not an SQLite database") == 0;
  EXPECT_TRUE(said);
  EXPECT_EQ(fitgame_set_history(nullptr, db.c_str()), -1);
  // Readings before a history is chosen are not kept; those after are.
  auto reading = [&](int t) {
    const std::string r =
        "{\"speed\":9,\"distance\":\"" + std::to_string(t * 2) + "\",\"elapsedTime\":\"" + std::to_string(t) + "\"}";
    fitgame_send(g, "ReceiveData", r.c_str());
    fitgame_step(g, 2);
  };
  reading(1);
  ASSERT_EQ(fitgame_set_history(g, db.c_str()), 0);
  for (int t = 2; t <= 6; ++t) reading(t);
  EXPECT_EQ(fitgame_set_history(g, nullptr), 0);
  reading(7);
  fitgame_destroy(g);

  std::string error;
  auto store = fitgame::history::HistoryStore::Open(db, error);
  ASSERT_TRUE(store) << error;
  const auto all = store->List();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].samples, 5);
  EXPECT_DOUBLE_EQ(all[0].distance, 12);
}

// The host's log handler gets each line escaped as the protocol's are: an
// ESC or BEL a host put in an object path reaches it as text.
TEST(CInterface, LogLinesReachTheHandlerWithoutControlCharacters) {
  fitgame_session* g = CreateProbe();
  ASSERT_NE(g, nullptr);
  std::vector<std::string> lines;
  fitgame_set_log_handler(g, &OnLogLine, &lines);
  EXPECT_EQ(fitgame_send_to(g,
                            "A\x1b[2J\x07"
                            "B",
                            "Echo", "x"),
            0);
  fitgame_step(g, 2);
  bool named = false;
  for (const auto& l : lines) {
    named = named || l.find("no object A\\x1b[2J\\x07B") != std::string::npos;
    for (const char ch : l) EXPECT_FALSE(static_cast<unsigned char>(ch) < 0x20) << l;
  }
  EXPECT_TRUE(named) << ::testing::PrintToString(lines);
  fitgame_destroy(g);
}

// The frame rate takes the command line's range: a rate that would push the
// clock out of range in a few frames is refused with its reason.
TEST(CInterface, TheFrameRateIsHeldToTheCommandLinesRange) {
  const std::string dir = apptest::ProbeContentDir();
  struct Case {
    double fps;
    bool made;
  } cases[] = {{0, true},    {1, true},    {1000, true},  {30.5, true},          {1e-300, false},
               {0.5, false}, {-60, false}, {1001, false}, {std::nan(""), false}, {1e300, false}};
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    fitgame_options o{};
    o.content_dir = dir.c_str();
    o.scene = "Probe";
    o.fps = c.fps;
    o.log_handler = &OnLogLine;
    o.log_user = &lines;
    fitgame_session* g = fitgame_create(&o);
    EXPECT_EQ(g != nullptr, c.made) << c.fps;
    if (g) {
      fitgame_step(g, 20);
      EXPECT_NEAR(fitgame_time(g), 20 / (c.fps == 0 ? 60 : c.fps), 1e-6) << c.fps;
      fitgame_destroy(g);
      continue;
    }
    bool said = false;
    for (const auto& l : lines) said = said || l.find("is outside 1 to 1000") != std::string::npos;
    EXPECT_TRUE(said) << c.fps << ": " << ::testing::PrintToString(lines);
  }
}
