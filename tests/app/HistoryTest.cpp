/*
 * Tests the history classes directly, without starting the game. HistoryStore opens, creates,
 * migrates or refuses a file; HistoryRecorder turns machine readings into workouts and samples;
 * HistoryWriter queues samples for a store and has to cope with a full disk or a locked file.
 * Results are mostly read back through a second store on the same path, and since writes are
 * queued, Flush must come before such a read. Hand-made databases and a second connection holding
 * a lock stand in for other programs.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "AppFixture.h"
#include "HistoryFixture.h"
#include "app/history/HistoryRecorder.h"
#include "app/history/HistoryStore.h"
#include "app/history/HistoryWriter.h"
#include "app/history/Schema.h"
#include "app/history/Sqlite.h"
#include "engine/core/Log.h"

using apptest::OpenStore;
using namespace fitgame::history;

namespace {

// A database made by hand, as another program (or an older game) left it.
void MakeDb(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Creates the file when there is none. A failed ASSERT only leaves this helper, not the test
  // that called it.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  std::string error;
  EXPECT_TRUE(Exec(db, sql.c_str(), error)) << error;
  sqlite3_close(db);
}

// A reading carries its numbers as text, except for speed. Energy grows by 0.5 a second, so second
// 4 reports 2, and without a heart rate that field stays as the bean made it.
StageBean Reading(int t, double distance, float speed, std::optional<int> heartRate = std::nullopt) {
  StageBean r;
  r.elapsedTime = std::to_string(t);
  r.distance = std::to_string(distance);
  r.speed = speed;
  if (heartRate) r.heartRate = std::to_string(*heartRate);
  r.cadence = "80";
  r.slop = "2";
  r.expendedEnergy = std::to_string(t * 0.5);
  return r;
}

WorkoutLog::Start Course(const std::string& scene = "S1_OlympicStadium", int target = 1000) {
  WorkoutLog::Start s;
  s.scene = scene;
  s.machineType = "1";
  s.userName = "跑者";
  s.targetDistance = target;
  // A target of 0 stands for a course without a finish line.
  s.hasFinish = target > 0;
  return s;
}

std::shared_ptr<HistoryRecorder> OpenRecorder(const std::string& path) {
  std::string error;
  auto r = HistoryRecorder::Open(path, error);
  // Refusal is reported here, but the pointer returned is null, so callers assert it before use.
  EXPECT_TRUE(r) << error;
  return r;
}

// Engine log lines, from any thread.
struct LogLines {
  // The sink holds `this`, so the object must stay where it is while it is registered. Tests
  // declare it before the writer, so it is destroyed after it and still hears what the writer logs
  // on its way out.
  LogLines() {
    id = fe::log::AddSink([this](std::string_view l) {
      std::lock_guard lock(mutex);
      lines.emplace_back(l);
    });
  }
  ~LogLines() { fe::log::RemoveSink(id); }
  int Count(const std::string& part) {
    std::lock_guard lock(mutex);
    int n = 0;
    // Counts lines that contain the text, not occurrences: a line with it twice adds 1.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::mutex mutex;
  std::vector<std::string> lines;
  int id;
};

// A history file another connection holds locked (BEGIN EXCLUSIVE), as
// another program would, and a writer on it (with room for `capacity`
// samples) handed one workout's samples, seconds 1 to `samples`, while the
// file is locked.
struct LockedFile {
  // Holds the open transaction that locks the file, and later reads the result.
  std::unique_ptr<HistoryStore> other;
  std::unique_ptr<HistoryWriter> writer;

  // Ends the other connection's transaction after `wait`.
  void ReleaseAfter(std::chrono::milliseconds wait) {
    // Sleeps on the test's own thread; only the writer is at work in the meantime.
    std::this_thread::sleep_for(wait);
    std::string error;
    ASSERT_TRUE(Exec(other->db(), "COMMIT", error)) << error;
  }
};

void WriteWhileLocked(const std::string& name, int samples, size_t capacity, LockedFile& f) {
  const std::string path = apptest::TempPath(name);
  // Both stores are opened before the lock is taken, so what meets the lock is the writer's work
  // and not the opening of the file.
  auto store = OpenStore(path);
  ASSERT_TRUE(store);
  f.other = OpenStore(path);
  ASSERT_TRUE(f.other);
  std::string error;
  ASSERT_TRUE(Exec(f.other->db(), "BEGIN EXCLUSIVE", error)) << error;
  // Made only after the lock is held, so that no sample can reach the file early.
  f.writer = std::make_unique<HistoryWriter>(std::move(store), capacity);
  Workout w;
  w.scene = "S1_OlympicStadium";
  f.writer->Begin(1, w);
  for (int t = 1; t <= samples; ++t) {
    Sample s;
    s.t = t;
    f.writer->Add(1, s, w);
  }
}

}  // namespace

TEST(HistoryStore, RefusesAFileThatIsNotAWorkoutHistoryAndLeavesItAsItIs) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    const char* says;
  } cases[] = {
      {"text", [](const std::string& p) { apptest::WriteFile(p, "shopping list: eggs, milk\n"); },
       "is not an SQLite database"},
      {"another program's",
       [](const std::string& p) { MakeDb(p, "CREATE TABLE notes (x TEXT); INSERT INTO notes VALUES ('keep');"); },
       "a database of another program"},
      {"another program's, no tables", [](const std::string& p) { MakeDb(p, "PRAGMA application_id = 1234;"); },
       "a database of another program"},
      {"a newer game's",
       [](const std::string& p) {
         // With this application_id the file passes as the game's own, and it is the version
         // number that gets it refused.
         MakeDb(p, "PRAGMA application_id = 1179080520; PRAGMA user_version = 99; CREATE TABLE workouts (id);");
       },
       "written by a newer fitgame (schema 99"},
      {"a damaged schema number",
       [](const std::string& p) {
         // A negative number is reported as damage, not taken for a very old schema to be
         // migrated.
         MakeDb(p, "PRAGMA application_id = 1179080520; PRAGMA user_version = -553648129; CREATE TABLE workouts (id);");
       },
       "has a damaged schema number (-553648129)"},
      {"a schema number without its tables",
       [](const std::string& p) { MakeDb(p, "PRAGMA application_id = 1179080520; PRAGMA user_version = 2;"); },
       "schema step 2 -> 3 failed"},
  };
  for (const Case& c : cases) {
    const std::string path = apptest::TempPath("refused.db");
    c.make(path);
    // Taken after `make` has closed its connection, so any later difference was caused by Open.
    const std::string before = apptest::ReadFile(path);
    std::string error;
    EXPECT_FALSE(HistoryStore::Open(path, error)) << c.name;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(apptest::ReadFile(path), before) << c.name << " was changed";
    // A refused file must not get a write-ahead log beside it either.
    EXPECT_FALSE(std::filesystem::exists(path + "-wal")) << c.name;
  }
  // Kept out of the table because a folder has no bytes to compare before and after.
  const std::string folder = apptest::TempPath("a-folder");
  std::filesystem::create_directories(folder);
  std::string error;
  EXPECT_FALSE(HistoryStore::Open(folder, error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
}

TEST(HistoryStore, ANewFileGetsTheSchemaInFoldersMadeForIt) {
  // None of the folders below the temporary path are made by the test; Open has to create them.
  const std::string path = apptest::TempPath("new-home") + "/fitgame/deeper/workouts.db";
  {
    auto s = OpenStore(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(apptest::AskInt(*s, "PRAGMA user_version"), SchemaVersion());
    EXPECT_EQ(apptest::AskInt(*s, "PRAGMA application_id"), kApplicationId);
    EXPECT_TRUE(s->List().empty());
  }
  // The first store is closed by now, so this opens a file that already has the schema. WAL mode
  // is recorded in the file itself and must still be on.
  auto again = OpenStore(path);
  ASSERT_TRUE(again);
  EXPECT_EQ(apptest::AskText(*again, "PRAGMA journal_mode"), "wal");
}

TEST(HistoryStore, AnOlderSchemaMigratesForwardKeepingItsWorkouts) {
  // With a single schema version there would be nothing to migrate, and the test would prove
  // nothing.
  ASSERT_GT(SchemaVersion(), 1);
  const std::string path = apptest::TempPath("old.db");
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string error;
    // Stops at version 1, which leaves the file as a game with the first schema would.
    ASSERT_TRUE(Migrate(db, 0, 1, error)) << error;
    // Plain SQL with the columns of schema 1, because the store's own Insert is written for the
    // current one.
    ASSERT_TRUE(Exec(db,
                     "INSERT INTO workouts (started_utc, scene, target_distance, distance, duration, finished) "
                     "VALUES ('2026-12-31T08:00:00Z', 'S2_Forest', 1000, 1000, 300, 1);"
                     "INSERT INTO samples (workout_id, t, distance, speed) VALUES (1, 1, 3, 10);",
                     error))
        << error;
    sqlite3_close(db);
  }
  auto s = OpenStore(path);
  ASSERT_TRUE(s);
  EXPECT_EQ(apptest::AskInt(*s, "PRAGMA user_version"), SchemaVersion());
  EXPECT_EQ(apptest::AskInt(*s, "SELECT count(*) FROM sqlite_master WHERE name = 'workouts_by_course'"), 1);
  auto w = s->Find(1);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->scene, "S2_Forest");
  // The INSERT gave no count, yet it has to agree with the one sample row.
  EXPECT_EQ(w->samples, 1);
  EXPECT_EQ(s->BestId("S2_Forest", 1000), 1);
  EXPECT_EQ(w->structuredWorkout, std::nullopt) << "an older run played no structured workout";
}

TEST(HistoryRecorder, KeepsARowAndOneSampleASecondWithItsTotals) {
  const std::string path = apptest::TempPath("seconds.db");
  auto rec = OpenRecorder(path);
  ASSERT_TRUE(rec);
  const struct {
    int t;
    double distance;
    float speed;
    std::optional<int> hr;
  } readings[] = {
      {1, 0, 5, 100}, {1, 3, 6, 180},            // the same second again: not kept
      {2, 3, 8, 120}, {4, 9, 10, std::nullopt},  // a second missed by the machine
      {3, 7, 9, 190},                            // a clock that went back: not kept
  };
  // Seconds 1, 2 and 4 are kept; the second reading for 1 and the late 3 are dropped, and the
  // totals below must show no trace of them.
  for (const auto& r : readings) rec->Reading(Course(), Reading(r.t, r.distance, r.speed, r.hr));
  rec->Flush();

  auto s = OpenStore(path);
  ASSERT_TRUE(s);
  const auto all = s->List();
  ASSERT_EQ(all.size(), 1u);
  const Workout& w = all[0];
  EXPECT_EQ(w.scene, "S1_OlympicStadium");
  EXPECT_EQ(w.machineType, "1");
  EXPECT_EQ(w.userName, "跑者");
  EXPECT_EQ(w.targetDistance, 1000);
  EXPECT_EQ(w.samples, 3);
  EXPECT_DOUBLE_EQ(w.distance, 9);
  EXPECT_DOUBLE_EQ(w.duration, 4);
  EXPECT_DOUBLE_EQ(w.peakSpeed, 10);
  // 9 m in 4 s are 2.25 m/s, or 8.1 km/h: total distance over total time, not the mean of the
  // reported speeds.
  EXPECT_NEAR(w.avgSpeed, 9.0 / 4 * 3.6, 1e-9);
  // (100 + 120) / 2: the reading without a heart rate is left out rather than counted as 0. Had
  // the dropped readings slipped in, their 180 and 190 would show here and in the maximum.
  EXPECT_DOUBLE_EQ(*w.avgHeartRate, 110);
  EXPECT_EQ(*w.maxHeartRate, 120);
  // Energy is a running total, so the last kept reading decides: 4 × 0.5 = 2.
  EXPECT_DOUBLE_EQ(*w.energy, 2);
  EXPECT_FALSE(w.finished);
  EXPECT_FALSE(w.place);
  // 20 characters is the length of a time such as "2027-01-03T09:00:00Z".
  EXPECT_EQ(w.startedUtc.size(), 20u) << w.startedUtc;
  std::vector<int> seconds;
  for (const Sample& x : s->Samples(w.id)) seconds.push_back(x.t);
  EXPECT_EQ(seconds, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(s->Samples(w.id)[1].heartRate, 120);
  EXPECT_EQ(s->Samples(w.id)[2].heartRate, std::nullopt);
  EXPECT_EQ(s->Samples(w.id)[2].cadence, 80);
}

// An open history holds SQLite's shared lock on its file for as long as it is
// open: that lock tells another game that the log is in use, so that it does
// not checkpoint and reset the log under this one (the file was damaged when
// several games ran at once). POSIX locks belong to the process, so a second
// connection that looked at the file with a descriptor of its own dropped it.
TEST(HistoryRecorder, KeepsItsLockOnTheFileWhileItIsOpen) {
  const std::string path = apptest::TempPath("locked-while-open.db");
  auto rec = OpenRecorder(path);
  ASSERT_TRUE(rec);
  rec->Reading(Course(), Reading(1, 2, 5, 100));
  rec->Flush();
  // Asked from another process: would a write lock on SQLite's shared-lock
  // bytes (after the pending and reserved bytes at 1 GiB) be refused?
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // A process never conflicts with its own POSIX locks, so the question has to come from a child.
  // The child leaves through _exit, which runs no destructors or exit handlers, so it neither
  // touches the recorder it inherited nor carries on with the tests.
  if (child == 0) {
    const int fd = ::open(path.c_str(), O_RDONLY);
    struct flock lk = {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    lk.l_start = 0x40000002;
    lk.l_len = 510;
    // F_GETLK only asks and takes no lock; it sets l_type to F_UNLCK when nothing stands in the
    // way. Exit codes: 0 when the bytes are locked, 1 when they are free, 2 when the file could
    // not be opened or asked about.
    _exit(fd < 0 || fcntl(fd, F_GETLK, &lk) != 0 ? 2 : lk.l_type == F_UNLCK ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "another process sees the history's file unlocked";
}

TEST(HistoryRecorder, KeepsWhichStructuredWorkoutRan) {
  const std::string path = apptest::TempPath("structured.db");
  auto rec = OpenRecorder(path);
  ASSERT_TRUE(rec);
  auto start = Course();
  start.structuredWorkout = "over-unders.zwo";
  for (int t = 1; t <= 2; ++t) rec->Reading(start, Reading(t, t * 3.0, 10.8f));
  // Without this the next reading, second 1 after second 2, would count as a clock that went back
  // and be dropped instead of starting a second workout.
  rec->Closed();
  rec->Reading(Course(), Reading(1, 2, 7.2f));
  rec->Flush();
  auto s = OpenStore(path);
  ASSERT_TRUE(s);
  const auto all = s->List();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].structuredWorkout, "over-unders.zwo");
  EXPECT_EQ(all[1].structuredWorkout, std::nullopt);
}

TEST(HistoryRecorder, AFinishEndsTheRaceAndAClosedWorkoutLetsTheNextOneStart) {
  const std::string path = apptest::TempPath("finish.db");
  auto rec = OpenRecorder(path);
  ASSERT_TRUE(rec);
  for (int t = 1; t <= 3; ++t) rec->Reading(Course(), Reading(t, t * 4.0, 14.4f));
  // 2 is the place, which is stored with the workout.
  rec->Finished(2);
  rec->Reading(Course(), Reading(4, 16, 0));  // after the finish line: not the race's
  rec->Closed();
  rec->Reading(Course("S2_Forest", 0), Reading(1, 2, 7.2f));
  rec->Flush();

  auto s = OpenStore(path);
  ASSERT_TRUE(s);
  const auto all = s->List();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_TRUE(all[0].finished);
  EXPECT_EQ(all[0].place, 2);
  EXPECT_EQ(all[0].samples, 3);
  // Still 3 s and 12 m: the reading of second 4 changed neither the totals nor the sample count.
  EXPECT_DOUBLE_EQ(all[0].duration, 3);
  EXPECT_DOUBLE_EQ(all[0].distance, 12);
  EXPECT_FALSE(all[1].finished);
  EXPECT_EQ(all[1].scene, "S2_Forest");
  EXPECT_EQ(all[1].targetDistance, 0);
  EXPECT_EQ(all[1].samples, 1);
}

TEST(HistoryRecorder, FindsTheBestTheLastOrAnIdForAGhost) {
  const std::string path = apptest::TempPath("ghosts.db");
  auto rec = OpenRecorder(path);
  ASSERT_TRUE(rec);
  // Each workout: its course, the seconds it reported, and whether it finished.
  const struct {
    const char* scene;
    std::vector<int> seconds;
    bool finish;
  } runs[] = {
      {"S1_OlympicStadium", {1, 2, 5}, true},  // 1: finished in 5 s, seconds 3 and 4 missed
      {"S1_OlympicStadium", {1, 2, 3}, true},  // 2: the best, 3 s
      {"S1_OlympicStadium", {1}, false},       // 3: the last, unfinished
      {"S2_Forest", {1, 2}, true},             // 4: another course
  };
  for (const auto& run : runs) {
    // 10 m for each second, so the distances expected at the end show which second they came from.
    for (int t : run.seconds) rec->Reading(Course(run.scene), Reading(t, t * 10.0, 36));
    if (run.finish) rec->Finished(1);
    rec->Closed();
  }
  // "best" is the shortest finished run on the course, so workout 2 (3 s) beats workout 1 (5 s),
  // and workout 3, only 1 s long but unfinished, is passed over. "last" does accept it.
  const struct {
    const char* which;
    const char* scene;
    int target;
    std::optional<long long> id;
  } asks[] = {
      {"best", "S1_OlympicStadium", 1000, 2},
      {"last", "S1_OlympicStadium", 1000, 3},
      {"1", "S1_OlympicStadium", 1000, 1},
      {"best", "S2_Forest", 1000, 4},
      {"best", "S1_OlympicStadium", 2000, std::nullopt},
      {"99", "S1_OlympicStadium", 1000, std::nullopt},
      {"best", "S3_Nowhere", 1000, std::nullopt},
  };
  // No Flush comes first: Find has to see workouts that were handed in only just before.
  for (const auto& a : asks) {
    auto past = rec->Find(a.which, a.scene, a.target);
    EXPECT_EQ(past ? std::optional<long long>(past->id) : std::nullopt, a.id) << a.which << " " << a.scene;
  }
  auto first = rec->Find("1", "", 0);
  ASSERT_TRUE(first);
  // Distance at every second from 0; a missed second holds the one before.
  EXPECT_EQ(first->distanceAt, (std::vector<float>{0, 10, 20, 20, 20, 50}));
  // A scene is named once, even with two finished runs on it.
  EXPECT_EQ(rec->FinishedScenes(), (std::vector<std::string>{"S1_OlympicStadium", "S2_Forest"}));
}

TEST(HistoryWriter, AFullDiskIsOneLogLineAndTheWorkoutGoesOn) {
  const std::string path = apptest::TempPath("full.db");
  auto store = OpenStore(path);
  ASSERT_TRUE(store);
  // No page beyond those the schema took: the disk is full from here on.
  const long long pages = apptest::AskInt(*store, "PRAGMA page_count");
  std::string error;
  // SQLite applies this limit to the one connection, so it is set before the store moves into the
  // writer. The store opened for the check at the end is not bound by it.
  ASSERT_TRUE(Exec(store->db(), ("PRAGMA max_page_count = " + std::to_string(pages)).c_str(), error)) << error;
  LogLines log;
  HistoryWriter writer(std::move(store));
  Workout w;
  w.scene = std::string(200, 'S');
  writer.Begin(1, w);
  // 2000 samples need far more room than is left. The regular flushes make the writer go on
  // meeting samples after the failure, and still only one line may be logged.
  for (int t = 1; t <= 2000; ++t) {
    Sample s;
    s.t = t;
    s.distance = t;
    writer.Add(1, s, w);
    if (t % 500 == 0) writer.Flush();
  }
  writer.Flush();
  EXPECT_TRUE(writer.failed());
  EXPECT_EQ(log.Count("history: cannot write " + path), 1);
  EXPECT_EQ(log.Count("the workout goes on"), 1);
  // What was committed before the disk filled is still sound.
  auto check = OpenStore(path);
  ASSERT_TRUE(check);
  EXPECT_EQ(apptest::AskText(*check, "PRAGMA integrity_check"), "ok");
}

TEST(HistoryWriter, AQueueFullWhileTheFileIsLockedDropsSamplesAndCatchesUp) {
  constexpr int kSamples = 50;
  LogLines log;
  LockedFile f;
  // A queue with room for 4 is offered 50 samples while nothing can be written, so it has to
  // overflow.
  ASSERT_NO_FATAL_FAILURE(WriteWhileLocked("locked.db", kSamples, 4, f));
  // 300 ms is well within the store's busy timeout of 2 s, so the waiting write succeeds once the
  // COMMIT frees the file.
  ASSERT_NO_FATAL_FAILURE(f.ReleaseAfter(std::chrono::milliseconds(300)));
  f.writer->Flush();
  EXPECT_FALSE(f.writer->failed());
  EXPECT_GT(f.writer->dropped(), 0u);
  // Many samples are dropped, but the log says so once.
  EXPECT_EQ(log.Count("is not keeping up"), 1);
  const auto all = f.other->List();
  ASSERT_EQ(all.size(), 1u);
  // A sample is either stored or counted as dropped: with 45 dropped, 5 rows must be there.
  EXPECT_EQ(all[0].samples + static_cast<long long>(f.writer->dropped()), kSamples);
}

TEST(HistoryWriter, AFileHeldByAnotherProgramIsWrittenOnceItIsFree) {
  LogLines log;
  LockedFile f;
  // The default queue has room for these 10 samples, so none may be lost however long the lock
  // lasts.
  ASSERT_NO_FATAL_FAILURE(WriteWhileLocked("held.db", 10, HistoryWriter::kDefaultCapacity, f));
  // Longer than the store's busy timeout (2 s).
  ASSERT_NO_FATAL_FAILURE(f.ReleaseAfter(std::chrono::milliseconds(2600)));
  f.writer->Flush();
  // A locked file, unlike a full disk, is not a final failure: the writer reports it once and
  // tries again after the timeout.
  EXPECT_FALSE(f.writer->failed());
  EXPECT_EQ(log.Count("is held by another program"), 1);
  EXPECT_EQ(log.Count("cannot write"), 0);
  const auto all = f.other->List();
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].samples, 10);
}
