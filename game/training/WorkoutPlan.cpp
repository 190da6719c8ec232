/*
 * Time arithmetic over the steps: the target at a moment within one, and the running sums that tie
 * an index to its seconds.
 */
#include "game/training/WorkoutPlan.h"

double WorkoutStep::TargetAt(double intoStep) const {
  if (!(duration > 0)) return low;
  // Moments outside the step take its nearer end. From 0.5 to 0.8 over 60 s, 30 s in gives 0.65.
  const double f = intoStep <= 0 ? 0 : intoStep >= duration ? 1 : intoStep / duration;
  return low + (high - low) * f;
}

const char* KindName(WorkoutStep::Kind k) {
  switch (k) {
    case WorkoutStep::Kind::Warmup:
      return "Warmup";
    case WorkoutStep::Kind::Cooldown:
      return "Cooldown";
    case WorkoutStep::Kind::Ramp:
      return "Ramp";
    case WorkoutStep::Kind::SteadyState:
      return "SteadyState";
    case WorkoutStep::Kind::Interval:
      return "IntervalsT";
    case WorkoutStep::Kind::FreeRide:
      return "FreeRide";
    case WorkoutStep::Kind::MaxEffort:
      return "MaxEffort";
  }
  return "?";
}

double WorkoutPlan::TotalDuration() const {
  double t = 0;
  for (const auto& s : steps) t += s.duration;
  return t;
}

int WorkoutPlan::StepAt(double t) const {
  if (t < 0) return steps.empty() ? -1 : 0;
  double start = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    start += steps[i].duration;
    // A boundary belongs to the later step: with steps of 60 and 30 s, 60 gives index 1 and 90
    // gives -1.
    if (t < start) return static_cast<int>(i);
  }
  return -1;
}

double WorkoutPlan::StepStart(int index) const {
  double t = 0;
  for (int i = 0; i < index && i < static_cast<int>(steps.size()); ++i) t += steps[i].duration;
  return t;
}
