/*
 * Plays workouts in a child process and checks what they leave in the history file. The file is
 * read in two ways: through the game's own list, export and delete options, and through a
 * HistoryStore opened in the test. Exported TCX is parsed here as XML, while FIT goes to an
 * outside decoder that may be absent; both must agree with the stored row. One test feeds a live
 * game through its input and kills it, so there the file is opened only after the process is gone.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <thread>

#include "AppFixture.h"
#include "ChildProcess.h"
#include "HistoryFixture.h"
#include "app/history/HistoryStore.h"
#include "app/history/Sqlite.h"

using apptest::OpenStore;
using apptest::RunFitgame;

namespace {

// Garmin's FIT SDK's reading of a file (tests/tools/fit_summary.mjs), or
// null when the SDK is not installed (scripts/setup installs it).
std::optional<nlohmann::json> DecodeFit(const std::string& file) {
  const std::string sdk = FITGAME_FITSDK_DIR;
  // Both Node and the unpacked SDK are needed. Without them the caller gets nullopt and leaves the
  // FIT checks out, unless FitSdkRequired() turns that into a failure.
  if (std::string(FITGAME_NODE).empty() || !std::filesystem::exists(sdk + "/node_modules/@garmin/fitsdk/package.json"))
    return std::nullopt;
  // popen hands this line to a shell; the quotes keep a path with spaces as one word.
  const std::string cmd = std::string("'") + FITGAME_NODE + "' '" + FITGAME_SOURCE_DIR +
                          "/tests/tools/fit_summary.mjs' '" + sdk + "' '" + file + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return std::nullopt;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int rc = pclose(p);
  EXPECT_EQ(rc, 0) << out;
  // With exceptions turned off, text that is not JSON gives a discarded value instead of a throw;
  // the caller's is_object() check catches it.
  return nlohmann::json::parse(out, nullptr, false);
}

// Unset, empty and "0" mean no; anything else means yes, even "false".
bool FitSdkRequired() {
  const char* v = std::getenv("FITGAME_REQUIRE_FITSDK");
  return v && *v && std::string(v) != "0";
}

}  // namespace

// A workout on the simulated machine, ended at the finish line, is listed and
// exports as TCX and FIT files that say what the history holds.
TEST(HistoryRun, AWorkoutIsListedAndExportsInBothFormats) {
  // The first and last rows share machine 1 and differ in sport, so the scene has a say in it as
  // well as the machine. The last run stops early, after at most about 200 m (40 s at 5 m/s), and
  // so covers the unfinished case.
  const struct {
    const char* scene;
    const char* machine;
    const char* seconds;
    const char* tcxSport;
    const char* fitSport;
    const char* fitSubSport;
    bool finishes;
  } cases[] = {
      {"S1_OlympicStadium", "1", "300", "Running", "running", "treadmill", true},
      {"S1_OlympicStadium", "2", "400", "Biking", "cycling", "indoorCycling", true},
      {"S8_KayakRiver", "1", "40", "Other", "rowing", "indoorRowing", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + " machine " + c.machine);
    const std::string db = apptest::TempPath("run.db");
    auto run = RunFitgame({"--history-db", db, "--scene", c.scene, "--headless", "--fps", "20", "--seconds", c.seconds,
                           "--auto-speed", "18", "--machine-type", c.machine});
    ASSERT_EQ(run.code, 0) << run.errors;

    auto listed = RunFitgame({"--history-db", db, "--history"});
    ASSERT_EQ(listed.code, 0) << listed.errors;
    ASSERT_EQ(listed.lines.size(), 1u);
    auto store = OpenStore(db);
    ASSERT_TRUE(store);
    const auto w = store->List().at(0);
    EXPECT_EQ(w.finished, c.finishes);
    EXPECT_GT(w.samples, 30);
    // The count kept in the workout's row must agree with the sample rows themselves.
    EXPECT_EQ(w.samples, static_cast<long long>(store->Samples(w.id).size()));
    // id, date, scene, distance, time, average speed, place.
    const std::string& line = listed.lines[0];
    // The listing shows the UTC start cut to minutes: "2027-01-03T09:00:00Z" gives "2027-01-03"
    // and "09:00". rfind with position 0 tests for a prefix.
    EXPECT_EQ(line.rfind("1 " + w.startedUtc.substr(0, 10) + " " + w.startedUtc.substr(11, 5) + " " + c.scene + " ", 0),
              0u)
        << line;
    EXPECT_NE(line.find(fmt::format(" {:.0f}m ", w.distance)), std::string::npos) << line;
    EXPECT_NE(line.find(fmt::format(" {:.1f}km/h ", w.avgSpeed)), std::string::npos) << line;
    EXPECT_NE(line.find(c.finishes ? "place 1" : "unfinished"), std::string::npos) << line;

    const std::string tcx = apptest::TempPath("run.tcx");
    auto tcxRun = RunFitgame({"--history-db", db, "--export", "last", "--format", "tcx", "--out", tcx});
    ASSERT_EQ(tcxRun.code, 0) << tcxRun.errors;
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(tcx.c_str()));
    auto activity = doc.child("TrainingCenterDatabase").child("Activities").child("Activity");
    EXPECT_STREQ(activity.attribute("Sport").value(), c.tcxSport);
    long points = 0, laps = 0;
    // Starting at -1 keeps a file without trackpoints from passing as a workout of 0 m.
    double lapMetres = 0, lastMetres = -1;
    for (auto lap : activity.children("Lap")) {
      ++laps;
      lapMetres += lap.child("DistanceMeters").text().as_double();
      for (auto p : lap.child("Track").children("Trackpoint")) {
        ++points;
        lastMetres = p.child("DistanceMeters").text().as_double();
        EXPECT_TRUE(p.child("Extensions").child("ns3:TPX").child("ns3:Speed")) << "trackpoint " << points;
      }
    }
    EXPECT_EQ(points, w.samples);
    // One lap for each kilometre begun: 1000 m give 1 and 1000.4 m give 2. The 1e-9 keeps a
    // rounding error just above 1000 m from adding a lap, and the last term gives a workout of 0 m
    // its single lap.
    EXPECT_EQ(laps, static_cast<long>(std::ceil(w.distance / 1000.0 - 1e-9)) + (w.distance == 0));
    EXPECT_NEAR(lastMetres, w.distance, 0.05);
    // Laps measure from the first sample on, so the metres already covered at that sample are in
    // none of them.
    EXPECT_NEAR(lapMetres, w.distance - store->Samples(w.id).front().distance, 0.5);

    const std::string fit = apptest::TempPath("run.fit");
    // Named by id here and by "last" for the TCX file, so both ways of choosing a workout are
    // used.
    auto fitRun = RunFitgame({"--history-db", db, "--export", std::to_string(w.id), "--format", "fit", "--out", fit});
    ASSERT_EQ(fitRun.code, 0) << fitRun.errors;
    auto decoded = DecodeFit(fit);
    if (!decoded) {
      if (FitSdkRequired()) ADD_FAILURE() << "Garmin's FIT SDK is missing: run scripts/setup";
      // What is left of the loop body needs the decoder; the listing and TCX checks for this case
      // have already run.
      continue;
    }
    const auto& j = *decoded;
    ASSERT_TRUE(j.is_object()) << j.dump();
    EXPECT_TRUE(j["isFIT"].get<bool>());
    EXPECT_TRUE(j["integrity"].get<bool>()) << "a header or file CRC is wrong";
    EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
    EXPECT_EQ(j["fileType"], "activity");
    EXPECT_EQ(j["records"].get<long long>(), w.samples);
    EXPECT_EQ(j["sport"], c.fitSport);
    EXPECT_EQ(j["subSport"], c.fitSubSport);
    // FIT keeps distances in centimetres and times in milliseconds, which is as close as these
    // values can be expected to match.
    EXPECT_NEAR(j["totalDistance"].get<double>(), w.distance, 0.01);
    EXPECT_NEAR(j["totalTimerTime"].get<double>(), w.duration, 0.001);
    // FIT keeps calories as a whole number, so the stored energy is rounded first; the tolerance
    // then lets no other whole number through.
    EXPECT_NEAR(j["totalCalories"].get<double>(), std::round(*w.energy), 0.5);
    EXPECT_NEAR(j["lastRecordDistance"].get<double>(), w.distance, 0.01);
    EXPECT_EQ(j["activities"], 1);
    EXPECT_EQ(j["laps"].get<long>(), laps);
  }
}

// A workout broken off by a checkout still uploads its score and stays in the history, marked as
// unfinished.
TEST(HistoryRun, ACheckoutEndsTheWorkoutAndItIsKept) {
  const std::string db = apptest::TempPath("checkout.db");
  const std::string script = apptest::TempPath("checkout.txt");
  // 150 s at 18 km/h come to at most 750 m, which leaves room for a slow start above the 500 m
  // asked for below. The game runs on for three seconds after the checkout before the script ends.
  apptest::WriteFile(script, "@seconds 150\nCloseAndCheckout x\n@seconds 3\n");
  auto run = RunFitgame({"--history-db", db, "--scene", "S1_OlympicStadium", "--headless", "--fps", "20",
                         "--auto-speed", "18", "--script", script});
  ASSERT_EQ(run.code, 0) << run.errors;
  EXPECT_TRUE(run.Has("host uploadScore"));
  auto store = OpenStore(db);
  ASSERT_TRUE(store);
  const auto all = store->List();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_FALSE(all[0].finished);
  EXPECT_GT(all[0].samples, 50);
  EXPECT_GT(all[0].distance, 500);
}

// A game killed without warning keeps every sample older than a second, and
// the file it leaves is sound.
TEST(HistoryRun, SigkillMidWorkoutKeepsEverySampleOlderThanASecond) {
  const std::string db = apptest::TempPath("killed.db");
  apptest::ChildProcess game({"--history-db", db, "--scene", "S1_OlympicStadium", "--headless", "--host", "stdio"});
  // Heart rate is 100 + t, so a sample shows which reading it came from: second 40 carries 140.
  auto send = [&](int t) {
    game.Write(
        fmt::format("ReceiveData {{\"speed\":10,\"distance\":\"{}\",\"elapsedTime\":\"{}\",\"heartRate\":\"{}\"}}\n",
                    t * 3, t, 100 + t));
    // Gives the game a frame after each reading.
    game.Write("@frames 1\n");
  };
  game.Write("@frames 5\n");
  constexpr int kOld = 40;
  for (int t = 1; t <= kOld; ++t) send(t);
  game.Write("@text CanvasMain/TextTime\n");
  // The answer comes after the 40 readings sent before the question, so they have been handled by
  // now. Without this wait the pause below could pass while they were still in the pipe.
  ASSERT_TRUE(game.WaitFor("text CanvasMain/TextTime", 20000));
  // Just over the promised second, so that the first 40 samples are old enough to be owed when the
  // kill comes.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  // These keep the game busy up to the kill; how many of them survive is left open.
  for (int t = kOld + 1; t <= kOld + 200; ++t) send(t);
  // SIGKILL cannot be caught, so the game gets no chance to flush or close its file.
  game.Signal(SIGKILL);
  // The process must be gone, and its file locks with it, before the store is opened.
  game.Wait(10000);

  auto store = OpenStore(db);
  ASSERT_TRUE(store);
  EXPECT_EQ(apptest::AskText(*store, "PRAGMA integrity_check"), "ok");
  const auto all = store->List();
  ASSERT_EQ(all.size(), 1u);
  const auto samples = store->Samples(all[0].id);
  // At least, since some of the later 200 may have been written too.
  ASSERT_GE(samples.size(), static_cast<size_t>(kOld));
  for (int t = 1; t <= kOld; ++t) {
    // Index t - 1 holds second t only if no second is missing or doubled from 1 on.
    EXPECT_EQ(samples[static_cast<size_t>(t - 1)].t, t);
    EXPECT_EQ(samples[static_cast<size_t>(t - 1)].heartRate, 100 + t);
  }
  EXPECT_GE(all[0].duration, kOld);
}

TEST(HistoryRun, DeleteRemovesOneWorkoutAndRefusalsSayWhy) {
  const std::string db = apptest::TempPath("delete.db");
  // Two runs on one file leave workouts 1 and 2.
  for (int i = 0; i < 2; ++i)
    ASSERT_EQ(RunFitgame({"--history-db", db, "--scene", "S1_OlympicStadium", "--headless", "--fps", "20", "--seconds",
                          "20", "--auto-speed", "10"})
                  .code,
              0);
  auto del = RunFitgame({"--history-db", db, "--history-delete", "1"});
  EXPECT_EQ(del.code, 0) << del.errors;
  auto listed = RunFitgame({"--history-db", db, "--history"});
  ASSERT_EQ(listed.lines.size(), 1u);
  EXPECT_EQ(listed.lines[0].rfind("2 ", 0), 0u) << listed.lines[0];
  {
    // The block closes this store before the game is started on the same file again.
    auto store = OpenStore(db);
    ASSERT_TRUE(store);
    EXPECT_EQ(apptest::AskInt(*store, "SELECT count(*) FROM samples WHERE workout_id = 1"), 0)
        << "the deleted workout's samples are gone with it";
  }

  const std::string notOurs = apptest::TempPath("notes.txt");
  apptest::WriteFile(notOurs, "not a database\n");
  // A request the history cannot meet ends with code 1. Arguments that contradict each other, here
  // an export onto the database it reads from, end with 2.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--history-db", db, "--history-delete", "1"}, 1, "no workout 1 in"},
      {{"--history-db", db, "--export", "7", "--format", "tcx"}, 1, "no workout 7 in"},
      {{"--history-db", notOurs, "--history"}, 1, "is not an SQLite database"},
      {{"--history-db", apptest::TempPath("none.db"), "--export", "last", "--format", "fit"},
       1,
       "no workout history at"},
      {{"--history-db", db, "--export", "last", "--format", "fit", "--out", db}, 2, "name the same file"},
  };
  for (const auto& c : cases) {
    auto r = RunFitgame(c.args);
    EXPECT_EQ(r.code, c.code) << c.args[2];
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << r.errors;
  }
  EXPECT_EQ(apptest::ReadFile(notOurs), "not a database\n");
  // Asking for an export must not create the missing history, as opening a path with SQLite's
  // defaults would.
  EXPECT_FALSE(std::filesystem::exists(apptest::TempPath("none.db")));

  // A game given a file that is not a history plays on and keeps nothing in it.
  auto game = RunFitgame({"--history-db", notOurs, "--scene", "S1_OlympicStadium", "--headless", "--fps", "20",
                          "--seconds", "10", "--auto-speed", "10"});
  // For a game a refused history is no error: it logs the reason once and still exits with 0.
  EXPECT_EQ(game.code, 0);
  EXPECT_EQ(game.Starting("log history: " + notOurs + " is not an SQLite database").size(), 1u);
  EXPECT_EQ(apptest::ReadFile(notOurs), "not a database\n");
}
