/*
 * Simulates a treadmill or pedalled machine and its user, turning game time into speed, distance,
 * energy and heart rate. The setters store clamped targets; Advance cuts time into small steps,
 * and step moves the live values toward those targets and adds to the totals. Totals grow only
 * while running, whereas heart rate keeps moving in every state. Reading and Summary round these
 * values without changing them, so the finished run can still be read after Stop, until the next
 * Start clears it.
 */
#include "app/SimMachine.h"

#include <algorithm>
#include <cmath>

namespace fitgame {

SimMachine::SimMachine(Type type, double weightKg) : type_(type), weightKg_(std::clamp(weightKg, 20.0, 300.0)) {}

void SimMachine::Start() {
  // A paused machine skips this block and keeps its totals. A new run leaves heartRate_ alone, so
  // it carries on from wherever recovery had brought it.
  if (state_ == State::Idle || state_ == State::Stopped) {
    distance_ = elapsed_ = steps_ = energy_ = 0;
    maxSpeed_ = maxHeartRate_ = heartRateTime_ = 0;
    if (type_ == Type::Treadmill) targetSpeed_ = std::max(targetSpeed_, kStartSpeed);
  }
  state_ = State::Running;
}

// The targets stay set, so after the next Start a treadmill climbs from zero back toward its set
// speed.
void SimMachine::Pause() {
  if (state_ != State::Running) return;
  state_ = State::Paused;
  speed_ = 0;
  cadence_ = 0;
}

void SimMachine::Stop() {
  if (state_ == State::Idle) return;
  state_ = State::Stopped;
  speed_ = cadence_ = 0;
  targetSpeed_ = 0;
  targetCadence_ = 0;
}

void SimMachine::SetTargetSpeed(double kmh) { targetSpeed_ = std::clamp(kmh, 0.0, kMaxSpeed); }
void SimMachine::SetTargetSlope(double s) { targetSlope_ = std::clamp(s, 0.0, kMaxSlope); }
void SimMachine::SetResistance(double r) { resistance_ = std::clamp(r, 0.0, kMaxResistance); }
void SimMachine::SetTargetCadence(double rpm) { targetCadence_ = std::clamp(rpm, 0.0, 150.0); }

// Resistance machine: 0.2 km/h per turn a minute with no load, half that at
// full load (60 turns a minute: 12 km/h free, 6 km/h at 100).
static double SpeedPerCadence(double resistance) { return 0.2 * (1.0 - 0.5 * resistance / SimMachine::kMaxResistance); }

// Inverse of the speed formula in step: 12 km/h at resistance 100 needs 12 / 0.1 = 120 turns a
// minute. The clamp in SetResistance keeps the divisor from reaching zero.
double SimMachine::CadenceForSpeed(double kmh) const { return kmh / SpeedPerCadence(resistance_); }

double SimMachine::TreadmillVO2(double kmh, double grade) {
  const double s = kmh * 1000.0 / 60.0;  // m/min
  const double g = grade / 100.0;
  if (kmh < 8.0) return 3.5 + 0.1 * s + 1.8 * s * g;
  return 3.5 + 0.2 * s + 0.9 * s * g;
}

double SimMachine::CyclingVO2(double watts, double kg) { return 7.0 + 10.8 * watts / kg; }

double SimMachine::power() const { return cadence_ * (0.5 + 0.05 * resistance_); }

double SimMachine::vo2() const {
  // CyclingVO2 gives 7 even at 0 watts, so a standstill is mapped to the resting 3.5, which step
  // counts as zero effort.
  if (type_ == Type::Treadmill) return speed_ > 0.05 ? TreadmillVO2(speed_, slope_) : 3.5;
  return cadence_ > 0.5 ? CyclingVO2(power(), weightKg_) : 3.5;
}

void SimMachine::Advance(double dt) {
  // Written as a negation so that NaN is turned away along with zero and negative times.
  if (!(dt > 0)) return;
  // Small steps: the totals come out the same at 30 or 240 frames a second.
  while (dt > 1e-12) {
    const double h = std::min(dt, 0.05);
    step(h);
    dt -= h;
  }
}

void SimMachine::step(double dt) {
  auto approach = [dt](double v, double target, double up, double down) {
    if (v < target) return std::min(target, v + up * dt);
    return std::max(target, v - down * dt);
  };
  const bool running = state_ == State::Running;
  if (running) {
    if (type_ == Type::Treadmill) {
      speed_ = approach(speed_, targetSpeed_, kAccel, kDecel);
      slope_ = approach(slope_, targetSlope_, kSlopeRate, kSlopeRate);
      if (speed_ < 0.5)
        cadence_ = 0;
      else if (speed_ < 8.0)
        cadence_ = 70 + 9 * speed_;
      else
        cadence_ = 140 + 3.3 * speed_;
    } else {
      cadence_ = approach(cadence_, targetCadence_, 20, 30);
      speed_ = cadence_ * SpeedPerCadence(resistance_);
    }
    elapsed_ += dt;
    distance_ += speed_ / 3.6 * dt;
    steps_ += cadence_ / 60.0 * dt;
    if (speed_ > 0.05) energy_ += vo2() * weightKg_ / 1000.0 * 5.0 * dt / 60.0;  // 5 kcal per litre of O2
    maxSpeed_ = std::max(maxSpeed_, speed_);
  }
  // Heart rate follows the effort (about 15 s to settle) and falls back at
  // rest more slowly.
  const double vo2max = 50.0;
  const double effort = running ? std::clamp((vo2() - 3.5) / (vo2max - 3.5), 0.0, 1.0) : 0.0;
  const double target = kRestingHeartRate + (kMaxHeartRate - kRestingHeartRate) * effort;
  const double tau = target > heartRate_ ? 15.0 : 30.0;
  // The exponential closes the same share of the gap however the time is cut, and cannot
  // overshoot: 15 s toward a fixed higher target covers about 63%.
  heartRate_ += (target - heartRate_) * (1.0 - std::exp(-dt / tau));
  if (running) {
    maxHeartRate_ = std::max(maxHeartRate_, heartRate_);
    heartRateTime_ += heartRate_ * dt;
  }
}

// Sixty steps of 1/60 s add up to a hair under 1 s; that is still 1 s.
static int WholeSeconds(double s) { return static_cast<int>(std::floor(s + 1e-6)); }

SimReading SimMachine::Reading() const {
  SimReading r;
  r.speed = std::round(speed_ * 10.0) / 10.0;
  r.distance = static_cast<int>(distance_);
  r.elapsedTime = WholeSeconds(elapsed_);
  r.slope = static_cast<int>(std::lround(slope_));
  r.energy = static_cast<int>(energy_);
  r.heartRate = static_cast<int>(std::lround(heartRate_));
  r.cadence = static_cast<int>(std::lround(cadence_));
  r.resistance = static_cast<int>(std::lround(resistance_));
  r.stepCount = static_cast<int>(steps_);
  return r;
}

SimSummary SimMachine::Summary() const {
  SimSummary s;
  s.distance = static_cast<int>(distance_);
  s.elapsedTime = WholeSeconds(elapsed_);
  s.stepCount = static_cast<int>(steps_);
  s.energy = static_cast<int>(energy_);
  // Paused time is not in elapsed_, so a pause does not lower the average. 100 m in 36 s gives
  // 10.0 km/h.
  s.averageSpeed = elapsed_ > 0 ? std::round(distance_ / elapsed_ * 3.6 * 10.0) / 10.0 : 0;
  s.maxSpeed = std::round(maxSpeed_ * 10.0) / 10.0;
  s.averageHeartRate = elapsed_ > 0 ? static_cast<int>(std::lround(heartRateTime_ / elapsed_)) : 0;
  s.maxHeartRate = static_cast<int>(std::lround(maxHeartRate_));
  return s;
}

}  // namespace fitgame
