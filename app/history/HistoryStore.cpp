/*
 * Keeps workouts and their samples in an SQLite file and turns rows into Workout and Sample values
 * and back. Open looks at the path before SQLite does, Another skips that look, and both go
 * through Connect, which hands out a store only once Settle has recognised and migrated the
 * database. Reads report a failed statement the same way as a missing row, while Insert, AddSample
 * and UpdateTotals fill `error`. Insert comes first for a workout, since the other two need the id
 * it returns.
 */
#include "app/history/HistoryStore.h"

#include <fmt/format.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/history/Schema.h"
#include "app/history/Sqlite.h"

namespace fitgame::history {
namespace {

// What the first bytes of a file say it is: nothing yet (absent or empty),
// an SQLite database, or something else.
enum class FileKind { Empty, Sqlite, Other };

// A file that cannot be opened counts as Empty too, which leaves the real reason for SQLite to
// report. The literal has 15 characters and its closing NUL, the 16 bytes an SQLite file starts
// with; a 10-byte file is therefore Other.
FileKind KindOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return FileKind::Empty;
  char head[16] = {};
  in.read(head, sizeof head);
  if (in.gcount() == 0) return FileKind::Empty;
  return in.gcount() == 16 && std::memcmp(head, "SQLite format 3", 16) == 0 ? FileKind::Sqlite : FileKind::Other;
}

std::optional<long long> PragmaInt(sqlite3* db, const char* pragma) {
  Statement s(db, pragma);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.Int(0);
}

// A sample later than this (a week) is not a second of a workout: a file
// edited by hand may hold one, and it is passed over.
constexpr long long kMaxSampleSecond = 7 * 24 * 3600;

// RowOf reads these by position, so the order here and the indexes there change together:
// `finished` is 14, the sample count 15, structured_workout 16.
constexpr const char* kColumns =
    "id, started_utc, scene, machine_type, user_name, target_distance, distance, duration, energy, avg_speed, "
    "peak_speed, avg_heart_rate, max_heart_rate, place, finished, "
    "(SELECT count(*) FROM samples WHERE workout_id = workouts.id), structured_workout";

Workout RowOf(const Statement& s) {
  Workout w;
  w.id = s.Int(0);
  w.startedUtc = s.Text(1);
  w.scene = s.Text(2);
  w.machineType = s.Text(3);
  w.userName = s.Text(4);
  w.targetDistance = static_cast<int>(s.Int(5));
  w.distance = s.Real(6);
  w.duration = s.Real(7);
  w.energy = s.OptReal(8);
  w.avgSpeed = s.Real(9);
  w.peakSpeed = s.Real(10);
  w.avgHeartRate = s.OptReal(11);
  if (auto v = s.OptInt(12)) w.maxHeartRate = static_cast<int>(*v);
  if (auto v = s.OptInt(13)) w.place = static_cast<int>(*v);
  w.finished = s.Int(14) != 0;
  // Counts every stored sample, including those Samples passes over for their time, so it can be
  // larger than the list Samples returns.
  w.samples = s.Int(15);
  if (!s.IsNull(16)) w.structuredWorkout = s.Text(16);
  return w;
}

std::optional<int> OptInt(const Statement& s, int col) {
  auto v = s.OptInt(col);
  return v ? std::optional<int>(static_cast<int>(*v)) : std::nullopt;
}

// Settles a freshly opened connection: ours and not newer, migrated forward.
bool Settle(sqlite3* db, const std::string& path, std::string& error) {
  // SQLite reads the file only when first asked something, so a damaged file shows up in these
  // three queries and not in the open call.
  const auto appId = PragmaInt(db, "PRAGMA application_id");
  const auto version = PragmaInt(db, "PRAGMA user_version");
  const auto objects = PragmaInt(db, "SELECT count(*) FROM sqlite_master");
  if (!appId || !version || !objects) {
    error = fmt::format("{} cannot be read as a database: {}", path, ErrorOf(db));
    return false;
  }
  // A new file answers 0 to all three. One with tables but application_id 0 is somebody else's and
  // is refused below, before anything is written to it.
  const bool fresh = *appId == 0 && *version == 0 && *objects == 0;
  if (!fresh && *appId != kApplicationId) {
    error = fmt::format("{} is a database of another program, not a workout history; it is left as it is", path);
    return false;
  }
  if (*version < 0) {
    error = fmt::format("{} has a damaged schema number ({}); it is left as it is", path, *version);
    return false;
  }
  // With three migration steps LatestSchema() is 3: a file at 4 is refused, one at 1 runs steps 1
  // -> 2 and 2 -> 3, one at 3 runs none.
  if (*version > LatestSchema()) {
    error = fmt::format("{} was written by a newer fitgame (schema {}, this one knows up to {}); it is left as it is",
                        path, *version, LatestSchema());
    return false;
  }
  // synchronous and foreign_keys belong to the connection, not the file, so they are set on every
  // open even when there is nothing to migrate.
  std::string e;
  // Migrated first: a step that fails rolls back and leaves the file as it
  // was, while the switch to WAL writes the file's header. WAL: a reader
  // never waits for the writer, and a process killed mid-write loses at
  // most the transaction it had open.
  if (!Exec(db, "PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;", e) ||
      !Migrate(db, static_cast<int>(*version), LatestSchema(), e) || !Exec(db, "PRAGMA journal_mode = WAL;", e)) {
    error = fmt::format("{}: {}", path, e);
    return false;
  }
  return true;
}

}  // namespace

int SchemaVersion() { return LatestSchema(); }

std::string DefaultPath() {
  namespace fs = std::filesystem;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  fs::path base;
  // A relative or empty XDG_DATA_HOME is passed over. With no HOME either, the path starts at the
  // current folder.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home && *home ? home : ".") / ".local" / "share";
  }
  return (base / "fitgame" / "workouts.db").string();
}

std::unique_ptr<HistoryStore> HistoryStore::Open(const std::string& path, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Checked first because a folder yields no bytes, and KindOf would call it Empty.
  if (fs::is_directory(path, ec)) {
    error = path + " is a folder, not a workout history";
    return nullptr;
  }
  switch (KindOf(path)) {
    case FileKind::Other:
      error = path + " is not an SQLite database; it is left as it is";
      return nullptr;
    case FileKind::Empty: {
      const fs::path parent = fs::path(path).parent_path();
      // A failure here is not reported on its own: the open in Connect then fails and gives the
      // reason. A bare file name has no parent and needs no folder.
      if (!parent.empty()) fs::create_directories(parent, ec);
      break;
    }
    case FileKind::Sqlite:
      break;
  }
  return Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, error);
}

// Without SQLITE_OPEN_CREATE, a file removed since Open is an error here, not a new empty history.
std::unique_ptr<HistoryStore> HistoryStore::Another(std::string& error) const {
  // No look at the file's first bytes here: closing a descriptor of our own
  // on the file would drop the locks this process's connections hold on it
  // (POSIX locks belong to the process), and another process could then
  // checkpoint and reset the log under them, which damages the database.
  return Connect(path_, SQLITE_OPEN_READWRITE, error);
}

// Owns `db` until the store is built, so each failing path closes it.
std::unique_ptr<HistoryStore> HistoryStore::Connect(const std::string& path, int flags, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands back a connection even when opening fails, and it holds the message and
    // must be closed. It is null only when memory ran out; closing null does nothing.
    error = fmt::format("cannot open {}: {}", path, db ? ErrorOf(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  }
  // Set before Settle, whose queries and migration may already meet another program's lock. A
  // locked file is retried for up to two seconds before SQLITE_BUSY comes back.
  sqlite3_busy_timeout(db, 2000);
  sqlite3_extended_result_codes(db, 1);
  if (!Settle(db, path, error)) {
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<HistoryStore>(new HistoryStore(db, path));
}

// sqlite3_close refuses while a statement is still open. The methods here keep theirs as locals;
// whoever prepares one through db() must finish it before the store goes.
HistoryStore::~HistoryStore() { sqlite3_close(db_); }

std::vector<Workout> HistoryStore::List() {
  std::vector<Workout> out;
  Statement s(db_, fmt::format("SELECT {} FROM workouts ORDER BY id", kColumns));
  while (s.Step() == SQLITE_ROW) out.push_back(RowOf(s));
  return out;
}

std::optional<Workout> HistoryStore::Find(long long id) {
  Statement s(db_, fmt::format("SELECT {} FROM workouts WHERE id = ?", kColumns));
  s.Bind(1, id);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return RowOf(s);
}

// max() over no rows still gives one row, holding NULL, so an empty table is caught by OptInt and
// not by the Step check. LastOf relies on the same.
std::optional<long long> HistoryStore::LastId() {
  Statement s(db_, "SELECT max(id) FROM workouts");
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.OptInt(0);
}

// Equal times go to the older workout: of ids 4, 5 and 6 with durations 0, 300 and 300, the answer
// is 5. The workouts_by_course index holds the three matched columns and then duration, so its
// first fitting entry is the result.
std::optional<long long> HistoryStore::BestId(const std::string& scene, int targetDistance) {
  Statement s(db_,
              "SELECT id FROM workouts WHERE scene = ? AND target_distance = ? AND finished = 1 AND duration > 0 "
              "ORDER BY duration, id LIMIT 1");
  s.Bind(1, scene).Bind(2, targetDistance);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.Int(0);
}

std::optional<long long> HistoryStore::LastOf(const std::string& scene, int targetDistance) {
  Statement s(db_, "SELECT max(id) FROM workouts WHERE scene = ? AND target_distance = ?");
  s.Bind(1, scene).Bind(2, targetDistance);
  if (s.Step() != SQLITE_ROW) return std::nullopt;
  return s.OptInt(0);
}

std::vector<std::string> HistoryStore::FinishedScenes() {
  std::vector<std::string> out;
  Statement s(db_, "SELECT DISTINCT scene FROM workouts WHERE finished = 1 ORDER BY scene");
  while (s.Step() == SQLITE_ROW) out.push_back(s.Text(0));
  return out;
}

// The bounds include both ends: t = 604800 is returned, 604801 and -1 are not, which also keeps
// the cast to int in range. Missing seconds are not filled in, and an unknown id gives an empty
// list.
std::vector<Sample> HistoryStore::Samples(long long id) {
  std::vector<Sample> out;
  Statement s(db_,
              "SELECT t, distance, speed, heart_rate, cadence, resistance, power, slope, steps, energy "
              "FROM samples WHERE workout_id = ? AND t BETWEEN 0 AND ? ORDER BY t");
  s.Bind(1, id).Bind(2, kMaxSampleSecond);
  while (s.Step() == SQLITE_ROW) {
    Sample x;
    x.t = static_cast<int>(s.Int(0));
    x.distance = s.Real(1);
    x.speed = s.Real(2);
    x.heartRate = OptInt(s, 3);
    x.cadence = OptInt(s, 4);
    x.resistance = OptInt(s, 5);
    x.power = OptInt(s, 6);
    x.slope = OptInt(s, 7);
    x.steps = OptInt(s, 8);
    x.energy = s.OptReal(9);
    out.push_back(x);
  }
  return out;
}

// A workout without samples still gives a record, with an empty list; only an unknown id gives
// none.
std::optional<WorkoutRecord> HistoryStore::Record(long long id) {
  auto w = Find(id);
  if (!w) return std::nullopt;
  return WorkoutRecord{*w, Samples(id)};
}

// The samples go with the row through ON DELETE CASCADE, which works only because Settle turned
// foreign_keys on. The change count covers the workouts row alone, and is read only after a
// successful Run because a failed one would leave an earlier statement's count.
bool HistoryStore::Delete(long long id) {
  Statement s(db_, "DELETE FROM workouts WHERE id = ?");
  s.Bind(1, id);
  return s.Run() && sqlite3_changes(db_) > 0;
}

// Stores only what is known at the start; the totals keep the schema's defaults until
// UpdateTotals. `w.id` is ignored.
std::optional<long long> HistoryStore::Insert(const Workout& w, std::string& error) {
  Statement s(db_,
              "INSERT INTO workouts (started_utc, scene, machine_type, user_name, target_distance, structured_workout) "
              "VALUES (?, ?, ?, ?, ?, ?)");
  s.Bind(1, w.startedUtc)
      .Bind(2, w.scene)
      .Bind(3, w.machineType)
      .Bind(4, w.userName)
      .Bind(5, w.targetDistance)
      .Bind(6, w.structuredWorkout);
  if (!s.Run()) {
    error = ErrorOf(db_);
    return std::nullopt;
  }
  // This value is kept per connection, so an insert made through another one cannot change it.
  return sqlite3_last_insert_rowid(db_);
}

// The key is (workout_id, t), so a second reading for the same second replaces the first. The
// foreign key refuses a sample whose workout does not exist.
bool HistoryStore::AddSample(long long id, const Sample& x, std::string& error) {
  Statement s(db_,
              "INSERT OR REPLACE INTO samples (workout_id, t, distance, speed, heart_rate, cadence, resistance, power, "
              "slope, steps, energy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  s.Bind(1, id).Bind(2, x.t).Bind(3, x.distance).Bind(4, x.speed).Bind(5, x.heartRate).Bind(6, x.cadence);
  s.Bind(7, x.resistance).Bind(8, x.power).Bind(9, x.slope).Bind(10, x.steps).Bind(11, x.energy);
  if (s.Run()) return true;
  error = ErrorOf(db_);
  return false;
}

// Finds the row by `w.id`, which must be the id Insert returned. An id without a row changes
// nothing and still returns true.
bool HistoryStore::UpdateTotals(const Workout& w, std::string& error) {
  Statement s(db_,
              "UPDATE workouts SET distance = ?, duration = ?, energy = ?, avg_speed = ?, peak_speed = ?, "
              "avg_heart_rate = ?, max_heart_rate = ?, place = ?, finished = ? WHERE id = ?");
  s.Bind(1, w.distance).Bind(2, w.duration).Bind(3, w.energy).Bind(4, w.avgSpeed).Bind(5, w.peakSpeed);
  s.Bind(6, w.avgHeartRate).Bind(7, w.maxHeartRate).Bind(8, w.place).Bind(9, w.finished ? 1 : 0).Bind(10, w.id);
  if (s.Run()) return true;
  error = ErrorOf(db_);
  return false;
}

// The scene is tested first, anywhere in the name and with case counting: "KayakRun" on machine
// "1" is Rowing, "boat" on the same machine is Running.
Sport SportOf(const Workout& w) {
  if (w.scene.find("Boat") != std::string::npos || w.scene.find("Kayak") != std::string::npos) return Sport::Rowing;
  if (w.machineType == "1") return Sport::Running;
  if (w.machineType == "2") return Sport::Cycling;
  return Sport::Other;
}

}  // namespace fitgame::history
