/*
 * Merges partial notifications into one lasting picture of the workout and writes it as JSON.
 * Plain values keep the latest one sent, while running totals go through CarriedTotal so that a
 * machine restart does not lose what was counted. The link state and the strap's age are applied
 * when a reading is made, not when data arrives.
 */
#include "app/ftms/ReadingState.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace fitgame::ftms {

// Any drop in the raw value counts as a restart: after 1200, a raw 30 moves 1200 into the base and
// gives 1230.
double CarriedTotal::Feed(double raw) {
  if (has_ && raw < last_) base_ += last_;
  last_ = raw;
  has_ = true;
  return base_ + raw;
}

std::optional<double> CarriedTotal::value() const {
  if (!has_) return std::nullopt;
  return base_ + last_;
}

void ReadingState::Machine(const MachineFields& f) {
  auto take = [](std::optional<double>& into, const std::optional<double>& v) {
    if (v) into = v;
  };
  take(last_.speed, f.speed);
  take(last_.incline, f.incline);
  take(last_.heartRate, f.heartRate);
  take(last_.cadence, f.cadence);
  take(last_.resistance, f.resistance);
  take(last_.power, f.power);
  if (f.distance) distance_.Feed(*f.distance);
  if (f.energy) energy_.Feed(*f.energy);
  if (f.elapsedTime) elapsed_.Feed(*f.elapsedTime);
  if (f.stepCount) steps_.Feed(*f.stepCount);
}

// Speed becomes 0 even if it was never sent, so the reading shows it. Cadence is zeroed only if
// known, so a machine without cadence does not gain the field.
void ReadingState::Stopped() {
  last_.speed = 0;
  if (last_.cadence) last_.cadence = 0;
}

void ReadingState::Strap(double bpm, double now) {
  strapBpm_ = bpm;
  strapAt_ = now;
}

double ReadingState::speed() const { return linkUp_ ? last_.speed.value_or(0) : 0; }

std::optional<double> ReadingState::heartRate(double now) const {
  if (strapBpm_ && now - strapAt_ <= kStrapFreshSeconds) return strapBpm_;
  return last_.heartRate;
}

std::string ReadingState::ReadingJson(double hostElapsed, double now) const {
  nlohmann::ordered_json j;
  auto whole = [](double v) { return std::to_string(std::lround(v)); };
  // With the link down a speed of 0 is written even if none was ever received.
  if (last_.speed || !linkUp_) j["speed"] = std::round(speed() * 100) / 100;
  // Totals count whole metres and kcal reached, never ahead of the machine.
  if (auto d = distance_.value()) j["distance"] = std::to_string(static_cast<long>(std::floor(*d)));
  j["elapsedTime"] = std::to_string(static_cast<long>(std::floor(elapsed_.value().value_or(hostElapsed))));
  if (last_.incline) j["slop"] = whole(*last_.incline);
  if (auto e = energy_.value()) j["expendedEnergy"] = std::to_string(static_cast<long>(std::floor(*e)));
  if (auto h = heartRate(now)) j["heartRate"] = whole(*h);
  if (last_.cadence) j["cadence"] = whole(linkUp_ ? *last_.cadence : 0);
  if (last_.resistance) j["resistance"] = whole(ResistanceToLevel(*last_.resistance, resistanceRange_));
  if (auto s = steps_.value()) j["stepCount"] = std::to_string(static_cast<long>(std::floor(*s)));
  return j.dump();
}

}  // namespace fitgame::ftms
