/*
 * Splits workout samples into distance laps and converts between stored UTC text and Unix seconds,
 * for the exporters.
 */
#include "app/export/Laps.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace fitgame::exporting {

std::vector<Lap> LapsOf(const std::vector<history::Sample>& samples, double lapMetres) {
  std::vector<Lap> laps;
  if (samples.empty()) return laps;
  double lapStartDistance = 0;
  double lapStartEnergy = 0;
  int lapStartT = 0;
  Lap cur;
  long hrSum = 0;
  int hrCount = 0;
  double lastEnergy = 0;
  // Ends the lap at sample `last` and starts the next from that sample's distance, energy and
  // time, so laps join without gaps.
  auto close = [&](size_t last) {
    const history::Sample& s = samples[last];
    cur.last = last;
    cur.endT = s.t;
    cur.distance = std::max(0.0, s.distance - lapStartDistance);
    cur.calories = std::max(0.0, lastEnergy - lapStartEnergy);
    if (hrCount > 0) cur.avgHeartRate = static_cast<int>(std::lround(static_cast<double>(hrSum) / hrCount));
    laps.push_back(cur);
    lapStartDistance = s.distance;
    lapStartEnergy = lastEnergy;
    lapStartT = s.t;
    cur = Lap{};
    cur.first = last + 1;
    cur.startT = lapStartT;
    hrSum = 0;
    hrCount = 0;
  };
  for (size_t i = 0; i < samples.size(); ++i) {
    const history::Sample& s = samples[i];
    // Samples without energy keep the last known figure, so a lap may end on one.
    if (s.energy) lastEnergy = *s.energy;
    cur.maxSpeed = std::max(cur.maxSpeed, s.speed);
    if (s.heartRate) {
      hrSum += *s.heartRate;
      ++hrCount;
      cur.maxHeartRate = std::max(cur.maxHeartRate.value_or(0), *s.heartRate);
    }
    // Laps end at the first sample past a multiple of lapMetres, so lengths vary a little: with
    // samples at 990 m and 1004 m the first lap is 1004 m, and the next still ends near 2000 m. A
    // jump over several multiples closes one lap only.
    const bool crossed = std::floor(s.distance / lapMetres) > std::floor(lapStartDistance / lapMetres);
    if (crossed || i + 1 == samples.size()) close(i);
  }
  return laps;
}

long long UnixTimeOf(const std::string& utc) {
  std::tm tm{};
  if (std::sscanf(utc.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec) != 6)
    return 0;
  // struct tm counts years from 1900 and months from 0. timegm reads the fields as UTC, where
  // mktime would apply the local time zone.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return static_cast<long long>(timegm(&tm));
}

std::string UtcOf(long long unixTime) {
  const std::time_t t = static_cast<std::time_t>(unixTime);
  std::tm tm{};
  gmtime_r(&t, &tm);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

}  // namespace fitgame::exporting
