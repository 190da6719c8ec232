#include "app/history/Schema.h"

#include <fmt/format.h>

#include <iterator>

#include "app/history/Sqlite.h"

namespace fitgame::history {
namespace {

// Step N takes a database from schema N to N + 1. Steps are never edited once
// released: a change (a new column, a table) is a new step at the end, so
// every older database walks the same way to the newest.
constexpr const char* kSteps[] = {
    // 0 -> 1: the workouts and their samples.
    R"sql(
CREATE TABLE workouts (
  id INTEGER PRIMARY KEY,
  started_utc TEXT NOT NULL,
  scene TEXT NOT NULL,
  machine_type TEXT NOT NULL DEFAULT '',
  user_name TEXT NOT NULL DEFAULT '',
  target_distance INTEGER NOT NULL DEFAULT 0,
  distance REAL NOT NULL DEFAULT 0,
  duration REAL NOT NULL DEFAULT 0,
  energy REAL,
  avg_speed REAL NOT NULL DEFAULT 0,
  peak_speed REAL NOT NULL DEFAULT 0,
  avg_heart_rate REAL,
  max_heart_rate INTEGER,
  place INTEGER,
  finished INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE samples (
  workout_id INTEGER NOT NULL REFERENCES workouts(id) ON DELETE CASCADE,
  t INTEGER NOT NULL,
  distance REAL NOT NULL,
  speed REAL NOT NULL,
  heart_rate INTEGER,
  cadence INTEGER,
  resistance INTEGER,
  power INTEGER,
  slope INTEGER,
  steps INTEGER,
  energy REAL,
  PRIMARY KEY (workout_id, t)
) WITHOUT ROWID;
)sql",
    // 1 -> 2: the ghost's and the Home cards' question, "the best finished
    // run of this course", answered from an index.
    R"sql(
CREATE INDEX workouts_by_course ON workouts (scene, target_distance, finished, duration);
)sql",
    // 2 -> 3: the structured workout a run played (its file's name, or the
    // name a host's workout gave itself); NULL for a run without one.
    R"sql(
ALTER TABLE workouts ADD COLUMN structured_workout TEXT;
)sql",
};

}  // namespace

int LatestSchema() { return static_cast<int>(std::size(kSteps)); }

bool Migrate(sqlite3* db, int from, int to, std::string& error) {
  if (from < 0) {
    error = fmt::format("schema {} is not one this game wrote", from);
    return false;
  }
  for (int v = from; v < to && v < LatestSchema(); ++v) {
    std::string e;
    const std::string sql =
        fmt::format("BEGIN IMMEDIATE; {} PRAGMA application_id = {}; PRAGMA user_version = {}; COMMIT;", kSteps[v],
                    kApplicationId, v + 1);
    if (!Exec(db, sql.c_str(), e)) {
      Exec(db, "ROLLBACK", error);
      error = fmt::format("schema step {} -> {} failed: {}", v, v + 1, e);
      return false;
    }
  }
  return true;
}

}  // namespace fitgame::history
