#pragma once
#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/history/Workout.h"

namespace fitgame::history {

// The schema this build writes. A database with a lower version is migrated
// forward on open (see Schema.cpp); one with a higher version is refused.
int SchemaVersion();

// $XDG_DATA_HOME/fitgame/workouts.db, else ~/.local/share/fitgame/workouts.db.
std::string DefaultPath();

// One connection to a workout database. Open refuses a file that is not a
// workout database of ours, or is one from a newer schema, and never writes
// to it then.
class HistoryStore {
 public:
  static std::unique_ptr<HistoryStore> Open(const std::string& path, std::string& error);
  // One more connection to the same file, for a second thread. Opened this
  // way, and not by Open again, so that this process never opens the file
  // but through SQLite while a connection to it is open.
  std::unique_ptr<HistoryStore> Another(std::string& error) const;
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  const std::string& path() const { return path_; }
  sqlite3* db() { return db_; }

  // Oldest first.
  std::vector<Workout> List();
  std::optional<Workout> Find(long long id);
  std::optional<long long> LastId();
  // The finished workout of that scene and target with the shortest time.
  std::optional<long long> BestId(const std::string& scene, int targetDistance);
  // The newest workout of that scene and target.
  std::optional<long long> LastOf(const std::string& scene, int targetDistance);
  std::vector<std::string> FinishedScenes();
  std::vector<Sample> Samples(long long id);
  std::optional<WorkoutRecord> Record(long long id);
  // False when there is no such workout.
  bool Delete(long long id);

  // The writer's side.
  std::optional<long long> Insert(const Workout& w, std::string& error);
  bool AddSample(long long id, const Sample& s, std::string& error);
  bool UpdateTotals(const Workout& w, std::string& error);

 private:
  HistoryStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}
  static std::unique_ptr<HistoryStore> Connect(const std::string& path, int flags, std::string& error);
  sqlite3* db_;
  std::string path_;
};

}  // namespace fitgame::history
