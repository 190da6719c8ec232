#pragma once
#include <optional>
#include <vector>

#include "app/history/Workout.h"

namespace fitgame::exporting {

// A stretch of a workout's samples, [first, last] by index, with its totals.
struct Lap {
  size_t first = 0;
  size_t last = 0;
  int startT = 0;
  int endT = 0;
  double distance = 0;  // metres within the lap
  double calories = 0;
  double maxSpeed = 0;  // km/h
  std::optional<int> avgHeartRate;
  std::optional<int> maxHeartRate;
};

// Laps of `lapMetres` each (the last one shorter); none without samples.
std::vector<Lap> LapsOf(const std::vector<history::Sample>& samples, double lapMetres = 1000);

// Seconds since 1970 of a stored start time ("2027-01-04T11:29:25Z"); 0 when
// it does not read.
long long UnixTimeOf(const std::string& utc);
// The same form back.
std::string UtcOf(long long unixTime);

}  // namespace fitgame::exporting
