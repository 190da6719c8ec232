#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/host/Records.h"
#include "game/state/StaticState.h"

// Where the game hands a workout to be kept, and where it reads earlier ones
// back (the ghost's run, the Home cards' best). The game declares it; the app
// fills the slot with a store of its own, so the game knows nothing of how
// workouts are kept. While the slot is empty nothing is kept and nothing is
// found.
class WorkoutLog {
 public:
  struct Start {
    std::string scene;
    std::string machineType;  // "1" treadmill, "2" resistance machine, ...
    std::string userName;
    int targetDistance = 0;  // metres; 0 for none
    bool hasFinish = false;
    std::optional<std::string> structuredWorkout;  // the workout playing, if one is
  };
  // An earlier workout's distance over time, for a ghost to replay.
  struct Past {
    long long id = 0;
    std::string startedUtc;         // "2027-01-04T11:29:25Z"
    bool finished = false;          // it reached its finish line
    std::vector<float> distanceAt;  // metres at second 0, 1, 2, ...
  };

  virtual ~WorkoutLog() = default;
  // The first reading of a workout starts it; a reading of a later second
  // adds a sample.
  virtual void Reading(const Start& start, const StageBean& reading) = 0;
  // The user crossed the finish line in `place` (1 is first; 0 unknown).
  virtual void Finished(int place) = 0;
  // The workout is over (its screen is gone); the next reading starts another.
  virtual void Closed() = 0;
  // "best" (the fastest finished workout of this scene and target), "last"
  // or a workout's id.
  virtual std::optional<Past> Find(const std::string& which, const std::string& scene, int targetDistance) = 0;
  // The scenes with at least one finished workout.
  virtual std::vector<std::string> FinishedScenes() = 0;

  static WorkoutLog* Get() { return slot().get(); }
  static void Set(std::shared_ptr<WorkoutLog> log) { slot() = std::move(log); }

 private:
  // Registers itself with the game's statics on first use; empty until then.
  static std::shared_ptr<WorkoutLog>& slot() {
    static StaticSlot<WorkoutLog> s{"WorkoutLog"};
    return s.get();
  }
};
