/*
 * Turns a workout plan into machine orders, warning beeps and a finish signal as time is fed in.
 * Advance moves the clock and the current step, and calls enter at each step change. TargetOf
 * works out the rounded value that the orders, Measure and TargetText share, so they agree on what
 * was asked. Measure credits its time to the step the clock stands in.
 */
#include "game/training/WorkoutDriver.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

WorkoutDriver::WorkoutDriver(std::shared_ptr<const WorkoutPlan> plan, DriveSetup setup)
    : plan_(std::move(plan)), setup_(setup) {
  // Holds one more entry than there are steps, so starts_[i + 1] is the end of step i even for the
  // last. Steps of 60 and 30 s give 0, 60, 90.
  double t = 0;
  for (const auto& s : plan_->steps) {
    starts_.push_back(t);
    t += s.duration;
  }
  starts_.push_back(t);
  tally_.resize(plan_->steps.size());
  // With no step to index, an empty plan begins finished, and the methods that use step_ return
  // early.
  if (plan_->steps.empty()) finished_ = true;
}

std::optional<double> WorkoutDriver::TargetOf(int step, double into) const {
  if (step < 0 || step >= static_cast<int>(plan_->steps.size())) return std::nullopt;
  const WorkoutStep& s = plan_->steps[step];
  if (!s.hasTarget()) return std::nullopt;
  const double f = s.TargetAt(into);
  switch (setup_.drive) {
    case DriveSetup::Drive::Speed:
      // Rounded to a tenth, then capped: with the default setup 0.77 gives 9.2 and 1.5 gives the
      // cap, 16.
      return std::min(setup_.maxSpeed, std::round(setup_.thresholdSpeed * f * 10.0) / 10.0);
    case DriveSetup::Drive::TargetPower:
      return std::round(setup_.ftp * f);
    case DriveSetup::Drive::Resistance:
      return std::clamp(std::round(kResistanceAtThreshold * f), 0.0, 100.0);
  }
  return std::nullopt;
}

std::optional<double> WorkoutDriver::CurrentTarget() const {
  if (finished_) return std::nullopt;
  return TargetOf(step_, elapsed_ - starts_[step_]);
}

MachineOrder WorkoutDriver::orderFor(double v) const {
  switch (setup_.drive) {
    case DriveSetup::Drive::Speed:
      return {"setSpeed", fmt::format("{:.1f}", v)};
    case DriveSetup::Drive::TargetPower:
      return {kTargetPowerCall, fmt::format("{}", static_cast<long>(v))};
    case DriveSetup::Drive::Resistance:
      break;
  }
  return {"setResistance", fmt::format("{}", static_cast<long>(v))};
}

void WorkoutDriver::enter(int step, Due& due) {
  step_ = step;
  const WorkoutStep& s = plan_->steps[step];
  nextResend_ = starts_[step] + kRampResend;
  if (auto v = TargetOf(step, 0)) due.orders.push_back(orderFor(*v));
  (void)s;
}

WorkoutDriver::Due WorkoutDriver::Advance(double dt) {
  Due due;
  if (finished_) return due;
  if (!started_) {
    started_ = true;
    enter(0, due);
  }
  // Written this way round so that NaN is refused too; once added it would stay in elapsed_.
  if (!(dt > 0)) return due;
  const double from = elapsed_;
  const double to = elapsed_ + dt;
  const int n = static_cast<int>(plan_->steps.size());
  // The beeps before each change into a next step, within the step before it.
  for (int i = 1; i < n; ++i) {
    if (starts_[i] - kBeeps > to) break;
    for (int k = kBeeps; k >= 1; --k) {
      const double at = starts_[i] - k;
      // A mark counts in the one call whose span (from, to] holds it. The last test drops marks
      // that fall before the preceding step: within a 2 s step only the beep 1 s before its end is
      // left.
      if (at > from && at <= to && at > starts_[i - 1]) ++due.beeps;
    }
  }
  elapsed_ = to;
  // A long dt can cross several steps; each is entered in turn, so the newest order comes last.
  while (!finished_) {
    const WorkoutStep& s = plan_->steps[step_];
    const double end = starts_[step_ + 1];
    // Through a ramp, the target of each 5 s mark as it passes.
    if (s.ramps() && s.hasTarget()) {
      // A mark that falls on the step's end is not sent: a 10 s ramp resends at 5 only.
      while (nextResend_ < end && nextResend_ <= elapsed_) {
        if (auto v = TargetOf(step_, nextResend_ - starts_[step_])) due.orders.push_back(orderFor(*v));
        nextResend_ += kRampResend;
      }
    }
    if (elapsed_ < end) break;
    if (step_ + 1 >= n) {
      finished_ = true;
      due.finished = true;
      break;
    }
    enter(step_ + 1, due);
  }
  return due;
}

void WorkoutDriver::Measure(double value, double dt) {
  if (finished_ || !(dt > 0)) return;
  const auto target = CurrentTarget();
  if (!target) return;
  Tally& t = tally_[step_];
  t.timed += dt;
  const double allowed = std::max(std::abs(*target) * kTolerance, 1e-9);
  if (std::abs(value - *target) <= allowed) t.within += dt;
}

double WorkoutDriver::TimeLeftInStep() const {
  if (finished_) return 0;
  return std::max(0.0, starts_[step_ + 1] - elapsed_);
}

std::string WorkoutDriver::TargetText(int step) const {
  if (step < 0 || step >= static_cast<int>(plan_->steps.size())) return {};
  const WorkoutStep& s = plan_->steps[step];
  if (!s.hasTarget()) return s.kind == WorkoutStep::Kind::MaxEffort ? "全力" : "自由";
  auto value = [&](double v) {
    switch (setup_.drive) {
      case DriveSetup::Drive::Speed:
        return fmt::format("{:.1f}", v);
      case DriveSetup::Drive::TargetPower:
      case DriveSetup::Drive::Resistance:
        break;
    }
    return fmt::format("{}", static_cast<long>(v));
  };
  const double lo = *TargetOf(step, 0);
  const double hi = *TargetOf(step, s.duration);
  // Compares the rounded values, so a ramp from 9.58 to 9.62 km/h reads as a plain 9.6.
  const std::string v = lo == hi ? value(lo) : value(lo) + "-" + value(hi);
  switch (setup_.drive) {
    case DriveSetup::Drive::Speed:
      return v + " km/h";
    case DriveSetup::Drive::TargetPower:
      return v + " W";
    case DriveSetup::Drive::Resistance:
      break;
  }
  return "阻力 " + v;
}

const WorkoutText* WorkoutDriver::Message() const {
  const WorkoutText* shown = nullptr;
  for (const auto& t : plan_->texts) {
    // Relies on texts being in order of time, as ReadZwo leaves them. Where messages overlap the
    // later one wins, and the earlier shows again if it outlasts it.
    if (t.at > elapsed_) break;
    if (elapsed_ < t.at + t.duration) shown = &t;
  }
  return shown;
}
