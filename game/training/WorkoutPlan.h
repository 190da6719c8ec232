#pragma once
#include <optional>
#include <string>
#include <vector>

// A structured workout as the game plays it: steps one after another, each
// with a target that is a fraction of the user's threshold (power on a bike,
// speed on a treadmill), and messages shown at given times.
struct WorkoutStep {
  enum class Kind { Warmup, Cooldown, Ramp, SteadyState, Interval, FreeRide, MaxEffort };
  Kind kind = Kind::SteadyState;
  double duration = 0;  // s
  // The target moves from low to high across the step (equal when steady).
  double low = 0, high = 0;
  std::optional<int> cadence;  // turns or steps a minute
  // A repeated block's on and off halves are steps of their own; they carry
  // their place in it for the screen ("2/6").
  int repeat = 0, repeats = 0;

  bool ramps() const { return low != high; }
  // FreeRide and MaxEffort leave the machine as the user sets it.
  bool hasTarget() const { return kind != Kind::FreeRide && kind != Kind::MaxEffort; }
  double TargetAt(double intoStep) const;
};

const char* KindName(WorkoutStep::Kind k);

struct WorkoutText {
  double at = 0;  // s from the workout's start
  double duration = 10;
  std::string message;
};

struct WorkoutPlan {
  enum class Sport { Bike, Run };
  std::string name;
  std::string description;
  Sport sport = Sport::Bike;
  std::vector<WorkoutStep> steps;
  std::vector<WorkoutText> texts;

  double TotalDuration() const;
  // The step running `t` seconds into the workout, or -1 past its end.
  int StepAt(double t) const;
  double StepStart(int index) const;
};
