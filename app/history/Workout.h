#pragma once
#include <optional>
#include <string>
#include <vector>

namespace fitgame::history {

// A workout's row: what it was and its totals so far.
struct Workout {
  long long id = 0;
  std::string startedUtc;  // ISO 8601, "2027-01-04T11:29:25Z"
  std::string scene;
  std::string machineType;
  std::string userName;
  std::optional<std::string> structuredWorkout;  // the workout file that played, if one did
  int targetDistance = 0;                        // metres; 0: none
  double distance = 0;                           // metres
  double duration = 0;                           // seconds
  std::optional<double> energy;
  double avgSpeed = 0;   // km/h
  double peakSpeed = 0;  // km/h
  std::optional<double> avgHeartRate;
  std::optional<int> maxHeartRate;
  std::optional<int> place;
  bool finished = false;
  long long samples = 0;
};

// One second of a workout, as the machine reported it.
struct Sample {
  int t = 0;  // seconds since the start
  double distance = 0;
  double speed = 0;  // km/h
  std::optional<int> heartRate;
  std::optional<int> cadence;
  std::optional<int> resistance;
  std::optional<int> power;  // watts
  std::optional<int> slope;
  std::optional<int> steps;
  std::optional<double> energy;  // kcal
};

// What the exporters need: the row and every sample in order.
struct WorkoutRecord {
  Workout workout;
  std::vector<Sample> samples;
};

// The sport a workout was, for the exports: the boat scenes are rowing
// whatever the machine; otherwise "1" runs and "2" rides.
enum class Sport { Running, Cycling, Rowing, Other };
Sport SportOf(const Workout& w);

}  // namespace fitgame::history
