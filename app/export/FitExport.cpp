/*
 * Builds a FIT activity from a stored workout by handing FitWriter a definition and then data
 * messages for each message type. The samples give the records and, through LapsOf, the laps,
 * while the session's distance, speeds, energy and heart rates come from the workout's own stored
 * totals. Values are passed by position, so each Write must list them in the order of its Define.
 * Units are converted here, and a figure that is missing or negative becomes the writer's "no
 * value".
 */
#include "app/export/FitExport.h"

#include <algorithm>
#include <cmath>

#include "app/export/FitWriter.h"
#include "app/export/Laps.h"

namespace fitgame::exporting {
namespace {

// FIT counts time from 1989-12-31T00:00:00Z.
constexpr long long kFitEpoch = 631065600;

// Message numbers and enum values of the FIT profile used here.
enum : uint16_t { kFileId = 0, kSession = 18, kLap = 19, kRecord = 20, kEvent = 21, kActivity = 34 };
enum : uint8_t { kEventTimer = 0, kEventSession = 8, kEventLap = 9, kEventActivity = 26 };
enum : uint8_t { kStart = 0, kStop = 1 };

struct SportCodes {
  uint8_t sport;
  uint8_t subSport;
};

// The number pairs are the FIT profile's sport and sub-sport, written in both the lap and the
// session messages.
SportCodes CodesOf(history::Sport s) {
  switch (s) {
    case history::Sport::Running:
      return {1, 1};  // running, treadmill
    case history::Sport::Cycling:
      return {2, 6};  // cycling, indoor_cycling
    case history::Sport::Rowing:
      return {15, 14};  // rowing, indoor_rowing
    case history::Sport::Other:
      return {0, 0};  // generic
  }
  return {0, 0};
}

// FIT stores fractions as scaled integers: 10.8 km/h is 3 m/s, and with a scale of 1000 it is
// written as 3000. NaN, infinity and negative input must be caught before the cast to unsigned.
uint64_t Scaled(double v, double scale) {
  if (!std::isfinite(v) || v < 0) return FitWriter::Invalid;
  return static_cast<uint64_t>(std::llround(v * scale));
}

// Zero is kept as a real reading; only an absent or negative value becomes Invalid.
template <class T>
uint64_t Opt(const std::optional<T>& v) {
  return v && *v >= 0 ? static_cast<uint64_t>(*v) : FitWriter::Invalid;
}

}  // namespace

std::string FitOf(const history::WorkoutRecord& r) {
  const history::Workout& w = r.workout;
  // A start time that does not read counts as 0, which makes this negative. Cast to unsigned it no
  // longer fits 32 bits, so the writer stores "no value" for the time.
  const long long start = UnixTimeOf(w.startedUtc) - kFitEpoch;
  // Sample times are seconds from the start, so the last one marks the end. Without samples the
  // stored duration stands in, and no records or laps are written.
  const int lastT = r.samples.empty() ? static_cast<int>(w.duration) : r.samples.back().t;
  const long long end = start + lastT;
  const SportCodes sport = CodesOf(history::SportOf(w));
  using F = FitWriter;

  F fit;
  fit.Define(0, kFileId, {{0, F::Enum}, {1, F::UInt16}, {2, F::UInt16}, {3, F::UInt32z}, {4, F::UInt32}});
  // An activity, by a development manufacturer.
  fit.Write(0, {4, 255, 1, static_cast<uint64_t>(w.id), static_cast<uint64_t>(start)});

  fit.Define(1, kEvent, {{253, F::UInt32}, {0, F::Enum}, {1, F::Enum}});
  fit.Write(1, {static_cast<uint64_t>(start), kEventTimer, kStart});

  fit.Define(2, kRecord,
             {{253, F::UInt32}, {5, F::UInt32}, {6, F::UInt16}, {3, F::UInt8}, {4, F::UInt8}, {7, F::UInt16}});
  // A missing heart rate, cadence or power still takes up its bytes as "no value", because the
  // definition fixes the layout of each record.
  for (const history::Sample& s : r.samples)
    fit.Write(2, {static_cast<uint64_t>(start + s.t), Scaled(s.distance, 100), Scaled(s.speed / 3.6, 1000),
                  Opt(s.heartRate), Opt(s.cadence), Opt(s.power)});

  // Local message 1 is still defined as an event, so the timer's stop needs no new definition.
  fit.Write(1, {static_cast<uint64_t>(end), kEventTimer, kStop});

  const std::vector<Lap> laps = LapsOf(r.samples);
  fit.Define(3, kLap,
             {{254, F::UInt16},
              {253, F::UInt32},
              {0, F::Enum},
              {1, F::Enum},
              {2, F::UInt32},
              {7, F::UInt32},
              {8, F::UInt32},
              {9, F::UInt32},
              {11, F::UInt16},
              {13, F::UInt16},
              {14, F::UInt16},
              {15, F::UInt8},
              {16, F::UInt8},
              {25, F::Enum},
              {39, F::Enum}});
  for (size_t i = 0; i < laps.size(); ++i) {
    const Lap& l = laps[i];
    // The same length goes into two time fields below, in milliseconds. It can be 0, for example
    // with a single sample at t = 0, hence the check before the division. Distance over seconds is
    // already m/s, while maxSpeed is km/h and needs the 3.6: 1000 m in 300 s is written as 3333.
    const int seconds = l.endT - l.startT;
    fit.Write(3, {i, static_cast<uint64_t>(start + l.endT), kEventLap, kStop, static_cast<uint64_t>(start + l.startT),
                  Scaled(seconds, 1000), Scaled(seconds, 1000), Scaled(l.distance, 100), Scaled(l.calories, 1),
                  seconds > 0 ? Scaled(l.distance / seconds, 1000) : 0, Scaled(l.maxSpeed / 3.6, 1000),
                  Opt(l.avgHeartRate), Opt(l.maxHeartRate), sport.sport, sport.subSport});
  }

  fit.Define(4, kSession,
             {{254, F::UInt16},
              {253, F::UInt32},
              {0, F::Enum},
              {1, F::Enum},
              {2, F::UInt32},
              {5, F::Enum},
              {6, F::Enum},
              {7, F::UInt32},
              {8, F::UInt32},
              {9, F::UInt32},
              {11, F::UInt16},
              {14, F::UInt16},
              {15, F::UInt16},
              {16, F::UInt8},
              {17, F::UInt8},
              {25, F::UInt16},
              {26, F::UInt16}});
  // Rounded here because Opt would cut off the fraction: 142.6 becomes 143, not 142.
  const std::optional<int> avgHr =
      w.avgHeartRate ? std::optional<int>(static_cast<int>(std::lround(*w.avgHeartRate))) : std::nullopt;
  // Missing energy is written as 0 here, unlike a missing heart rate, which is written as "no
  // value".
  fit.Write(4, {0, static_cast<uint64_t>(end), kEventSession, kStop, static_cast<uint64_t>(start), sport.sport,
                sport.subSport, Scaled(lastT, 1000), Scaled(lastT, 1000), Scaled(w.distance, 100),
                Scaled(w.energy.value_or(0), 1), Scaled(w.avgSpeed / 3.6, 1000), Scaled(w.peakSpeed / 3.6, 1000),
                Opt(avgHr), Opt(w.maxHeartRate), 0, laps.size()});

  fit.Define(5, kActivity,
             {{253, F::UInt32}, {0, F::UInt32}, {1, F::UInt16}, {2, F::Enum}, {3, F::Enum}, {4, F::Enum}});
  fit.Write(5, {static_cast<uint64_t>(end), Scaled(lastT, 1000), 1, 0, kEventActivity, kStop});
  return fit.Finish();
}

}  // namespace fitgame::exporting
