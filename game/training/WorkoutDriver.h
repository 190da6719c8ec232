#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/training/WorkoutPlan.h"

// The host call that sets a bike's power target, watts as text.
inline constexpr const char* kTargetPowerCall = "setPower";

// One order for the machine: a host call and its argument.
struct MachineOrder {
  std::string method;
  std::string arg;
  bool operator==(const MachineOrder&) const = default;
};

// How the machine takes a target, and the thresholds a plan's fractions are of.
struct DriveSetup {
  enum class Drive { Speed, TargetPower, Resistance };
  Drive drive = Drive::Speed;
  double ftp = 200;            // W
  double thresholdSpeed = 12;  // km/h
  double maxSpeed = 16;        // km/h
};

// Plays a plan on its own clock (it moves only while the workout runs): the
// machine is set once when a step starts and every kRampResend seconds through
// a ramp; steps without a target send nothing. It also counts how long the
// machine stayed within kTolerance of each step's target.
class WorkoutDriver {
 public:
  static constexpr double kRampResend = 5;    // s
  static constexpr double kTolerance = 0.05;  // of the target
  static constexpr int kBeeps = 3;            // one a second before a step changes
  // On the 0-100 resistance scale the threshold is the middle.
  static constexpr double kResistanceAtThreshold = 50;

  WorkoutDriver(std::shared_ptr<const WorkoutPlan> plan, DriveSetup setup);

  struct Due {
    std::vector<MachineOrder> orders;
    int beeps = 0;          // warning beeps whose moment came
    bool finished = false;  // the last step ended now
  };
  // Moves the clock on by dt seconds (0 on the first call starts the first step).
  Due Advance(double dt);
  // The machine's reading over the last dt, in the unit its orders use
  // (km/h, W or resistance), for the time-in-target count.
  void Measure(double value, double dt);

  const WorkoutPlan& plan() const { return *plan_; }
  const DriveSetup& setup() const { return setup_; }
  double elapsed() const { return elapsed_; }
  int step() const { return step_; }  // -1 once finished
  bool finished() const { return finished_; }
  double TimeLeftInStep() const;
  // The value an order for that step and moment carries; none without a target.
  std::optional<double> TargetOf(int step, double intoStep) const;
  std::optional<double> CurrentTarget() const;
  // "9.6 km/h", "240 W", "阻力 60"; for a ramp "low-high"; "自由" without a target.
  std::string TargetText(int step) const;
  // The message whose time covers now, or null.
  const WorkoutText* Message() const;

  struct Tally {
    double within = 0;  // s within the tolerance of the target
    double timed = 0;   // s measured
  };
  const std::vector<Tally>& tally() const { return tally_; }

 private:
  void enter(int step, Due& due);
  MachineOrder orderFor(double value) const;

  std::shared_ptr<const WorkoutPlan> plan_;
  DriveSetup setup_;
  std::vector<double> starts_;  // each step's start, and the end last
  std::vector<Tally> tally_;
  double elapsed_ = 0;
  int step_ = 0;
  bool started_ = false;
  bool finished_ = false;
  double nextResend_ = 0;
};
