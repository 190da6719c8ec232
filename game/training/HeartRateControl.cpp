#include "game/training/HeartRateControl.h"

#include <algorithm>
#include <cmath>

HeartRateControl::HeartRateControl(int target, double maxSpeed)
    : target_(target), maxSpeed_(std::max(kWalkingPace, maxSpeed)) {}

std::optional<double> HeartRateControl::Advance(double dt, std::optional<int> heartRate, double speed) {
  if (dt > 0) {
    sinceHeartRate_ += dt;
    sinceChange_ += dt;
  }
  // A reading of 0 is a machine that lost the pulse, not a resting heart.
  if (heartRate && *heartRate > 0) {
    heartRate_ = heartRate;
    sinceHeartRate_ = 0;
  }
  if (lost() || !heartRate_ || sinceChange_ < kEvery) return std::nullopt;
  const double miss = target_ - *heartRate_;
  if (std::abs(miss) <= kBand) return std::nullopt;
  // Orders go out faster than the belt follows: step from what was set.
  const double from = set_.value_or(speed);
  const double step = std::clamp(std::abs(miss) * 0.05, kMinStep, kMaxStep);
  double to = miss > 0 ? std::min(maxSpeed_, from + step) : std::max(kWalkingPace, from - step);
  to = std::round(to * 10.0) / 10.0;
  if (miss > 0 ? to <= from : to >= from) return std::nullopt;
  sinceChange_ = 0;
  set_ = to;
  return to;
}
