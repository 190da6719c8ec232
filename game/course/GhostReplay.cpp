/*
 * Answers distance, speed and arrival-time questions from per-second samples, and words the gap
 * between a player and the ghost. The constructor makes the samples finite and never falling, and
 * the bisection and division in TimeAt depend on that.
 */
#include "game/course/GhostReplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

GhostReplay::GhostReplay(std::vector<float> distanceAt) : distanceAt_(std::move(distanceAt)) {
  float most = 0;
  for (float& d : distanceAt_) {
    // The floor starts at 0, so a bad first sample becomes 0: the list 0, 5, 3, NaN, 9 is stored
    // as 0, 5, 5, 5, 9.
    if (!std::isfinite(d) || d < most) d = most;
    most = d;
  }
}

double GhostReplay::DistanceAt(double t) const {
  if (distanceAt_.empty()) return 0;
  if (!(t > 0)) return distanceAt_.front();  // NaN too
  if (t >= duration()) return distanceAt_.back();
  // t is now strictly inside the recording, so i + 1 is a valid index. Samples 0, 3, 7 at t = 1.5
  // give 3 + 4 * 0.5 = 5.
  const auto i = static_cast<size_t>(t);
  const double f = t - static_cast<double>(i);
  return distanceAt_[i] + (distanceAt_[i + 1] - distanceAt_[i]) * f;
}

std::optional<double> GhostReplay::TimeAt(double metres) const {
  if (distanceAt_.empty() || !(metres <= distanceAt_.back())) return std::nullopt;
  if (metres <= distanceAt_.front()) return 0.0;
  // The distances never fall, so the first second at or past `metres` is
  // found by bisection.
  const auto at = std::lower_bound(distanceAt_.begin(), distanceAt_.end(), metres,
                                   [](float d, double m) { return static_cast<double>(d) < m; });
  const auto i = static_cast<size_t>(at - distanceAt_.begin());
  // The checks above ensure i >= 1 and before < metres <= after, so the divisor is positive. For 5
  // m in samples 0, 3, 7 the result is 1 + 2 / 4 = 1.5 s.
  const double before = distanceAt_[i - 1], after = distanceAt_[i];
  return static_cast<double>(i - 1) + (metres - before) / (after - before);
}

double GhostReplay::SpeedAt(double t) const {
  if (distanceAt_.size() < 2 || !(t >= 0) || t >= duration()) return 0;
  const auto i = static_cast<size_t>(t);
  return distanceAt_[i + 1] - distanceAt_[i];
}

std::string GhostGapText(const GhostReplay& ghost, double metres, double seconds) {
  const double ahead = metres - ghost.DistanceAt(seconds);
  if (ahead >= 0) return fmt::format("领先 {}m", static_cast<long long>(std::floor(ahead + 0.5)));
  // Behind: the ghost passed this distance earlier (it has, as it is ahead).
  const double behind = std::max(0.0, seconds - ghost.TimeAt(metres).value_or(seconds));
  return fmt::format("落后 {:.1f}s", behind);
}
