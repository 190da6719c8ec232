#pragma once
#include <fmt/format.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/host/WorkoutLog.h"

namespace game_test {

// Earlier workouts as a test wants them found, and what the game asked for.
class KeptWorkouts : public WorkoutLog {
 public:
  std::map<std::string, Past> found;  // by "best", "last" or an id
  std::vector<std::string> finishedScenes;
  std::vector<std::string> asked;  // "which scene target"

  void Reading(const Start&, const StageBean&) override {}
  void Finished(int) override {}
  void Closed() override {}
  std::optional<Past> Find(const std::string& which, const std::string& scene, int target) override {
    asked.push_back(fmt::format("{} {} {}", which, scene, target));
    auto it = found.find(which);
    if (it == found.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> FinishedScenes() override { return finishedScenes; }
};

// A workout at a steady pace: `metresPerSecond` for `seconds`.
inline WorkoutLog::Past Steady(double metresPerSecond, int seconds, bool finished, long long id = 1) {
  WorkoutLog::Past p;
  p.id = id;
  p.startedUtc = "2027-01-04T12:00:00Z";
  p.finished = finished;
  for (int t = 0; t <= seconds; ++t) p.distanceAt.push_back(static_cast<float>(metresPerSecond * t));
  return p;
}

}  // namespace game_test
