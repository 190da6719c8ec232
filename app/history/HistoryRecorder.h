#pragma once
#include <cstdint>
#include <memory>
#include <optional>

#include "app/history/HistoryStore.h"
#include "app/history/HistoryWriter.h"
#include "game/host/WorkoutLog.h"

namespace fitgame::history {

// The game's workout log kept in a workout database: each workout a row, each
// second of it a sample, written by a HistoryWriter; earlier workouts are
// read through a connection of its own.
class HistoryRecorder : public WorkoutLog {
 public:
  // Opens the file twice (the writer's connection and the reader's). Null
  // with the reason when the file is refused.
  static std::shared_ptr<HistoryRecorder> Open(const std::string& path, std::string& error);
  HistoryRecorder(std::unique_ptr<HistoryStore> writer, std::unique_ptr<HistoryStore> reader);

  void Reading(const Start& start, const StageBean& reading) override;
  void Finished(int place) override;
  void Closed() override;
  std::optional<Past> Find(const std::string& which, const std::string& scene, int targetDistance) override;
  std::vector<std::string> FinishedScenes() override;

  // Everything handed in so far is on disk.
  void Flush() { writer_.Flush(); }
  const std::string& path() const { return reader_->path(); }

 private:
  void begin(const Start& start, int t);

  std::unique_ptr<HistoryStore> reader_;
  HistoryWriter writer_;
  std::optional<Workout> current_;
  uint64_t serial_ = 0;
  int lastT_ = -1;
  bool over_ = false;  // finished: later seconds are not the race's
  double heartSum_ = 0;
  int heartCount_ = 0;
};

}  // namespace fitgame::history
