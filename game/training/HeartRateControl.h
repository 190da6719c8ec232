#pragma once
#include <optional>

// Holds a heart rate by the treadmill's speed: when the heart rate is more
// than kBand off the target it moves the speed by kMinStep to kMaxStep km/h
// (more for a larger miss), at most once every kEvery seconds, within
// walking pace and the top speed. With no heart rate for kLostAfter seconds
// it stops adjusting until one comes again.
class HeartRateControl {
 public:
  static constexpr double kBand = 3;         // bpm either side
  static constexpr double kMinStep = 0.2;    // km/h
  static constexpr double kMaxStep = 0.5;    // km/h
  static constexpr double kEvery = 15;       // s between changes
  static constexpr double kLostAfter = 10;   // s without a heart rate
  static constexpr double kWalkingPace = 3;  // km/h

  HeartRateControl(int target, double maxSpeed);

  // dt seconds passed; `heartRate` when a reading brought one now; `speed`
  // the machine's. Returns the speed to set when a change is due.
  std::optional<double> Advance(double dt, std::optional<int> heartRate, double speed);

  bool lost() const { return sinceHeartRate_ >= kLostAfter; }
  int target() const { return target_; }
  // The speed this mode last set, if any.
  std::optional<double> lastSet() const { return set_; }

 private:
  int target_;
  double maxSpeed_;
  double sinceHeartRate_ = 0;
  // The first change waits as long as the others: the belt reaches the
  // user's own speed and the heart follows it first.
  double sinceChange_ = 0;
  std::optional<int> heartRate_;
  std::optional<double> set_;
};
