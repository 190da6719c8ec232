#pragma once
#include <string>

namespace fitgame {

// One reading as a machine reports it.
struct SimReading {
  double speed = 0;     // km/h, one decimal
  int distance = 0;     // m
  int elapsedTime = 0;  // s
  int slope = 0;
  int energy = 0;  // kcal
  int heartRate = 0;
  int cadence = 0;  // steps or pedal turns a minute
  int resistance = 0;
  int stepCount = 0;
};

struct SimSummary {
  int distance = 0;
  int elapsedTime = 0;
  int stepCount = 0;
  int energy = 0;
  double averageSpeed = 0;
  double maxSpeed = 0;
  int averageHeartRate = 0;
  int maxHeartRate = 0;
};

// A fitness machine and the person on it, in game time. A treadmill ramps
// its belt toward the set speed and its deck toward the set slope; a
// resistance machine turns at the user's cadence and reports the speed that
// cadence and resistance give. Energy follows the ACSM metabolic equations
// (walking and running with grade on the treadmill, leg cycling on the
// resistance machine); heart rate follows the effort with a lag.
class SimMachine {
 public:
  enum class Type { Treadmill, Resistance };
  enum class State { Idle, Running, Paused, Stopped };

  static constexpr double kMaxSpeed = 20;  // km/h
  static constexpr double kMaxSlope = 15;  // %
  static constexpr double kMaxResistance = 100;
  static constexpr double kAccel = 1.0;       // km/h per second, speeding up
  static constexpr double kDecel = 2.0;       // km/h per second, slowing down
  static constexpr double kSlopeRate = 1.0;   // slope levels per second
  static constexpr double kStartSpeed = 1.0;  // a treadmill's belt starts at this
  static constexpr double kRestingHeartRate = 70;
  static constexpr double kMaxHeartRate = 190;

  explicit SimMachine(Type type = Type::Treadmill, double weightKg = 70);

  Type type() const { return type_; }
  State state() const { return state_; }
  // Idle or stopped: a new run with fresh totals; paused: resume.
  void Start();
  // Belt and time stop; totals are kept for a resume.
  void Pause();
  void Stop();

  // Targets, clamped to the machine's limits.
  void SetTargetSpeed(double kmh);
  void SetTargetSlope(double slope);
  void SetResistance(double level);
  // What the user of a resistance machine pedals (turns a minute).
  void SetTargetCadence(double rpm);
  // The cadence that gives `kmh` at the current resistance.
  double CadenceForSpeed(double kmh) const;

  double targetSpeed() const { return targetSpeed_; }
  double speed() const { return speed_; }
  double slope() const { return slope_; }
  double resistance() const { return resistance_; }

  void Advance(double dt);
  SimReading Reading() const;
  SimSummary Summary() const;

  // Oxygen uptake (ml/kg/min) at this speed and grade: ACSM walking below
  // 8 km/h, running from there.
  static double TreadmillVO2(double kmh, double gradePercent);
  // Leg cycling: 7 + 10.8 * watts / kg.
  static double CyclingVO2(double watts, double weightKg);

 private:
  void step(double dt);
  double vo2() const;
  double power() const;

  Type type_;
  double weightKg_;
  State state_ = State::Idle;
  double targetSpeed_ = 0, speed_ = 0;
  double targetSlope_ = 0, slope_ = 0;
  double resistance_ = 0;
  double targetCadence_ = 0, cadence_ = 0;
  double heartRate_ = kRestingHeartRate;
  double distance_ = 0, elapsed_ = 0, steps_ = 0, energy_ = 0;
  double maxSpeed_ = 0, maxHeartRate_ = 0, heartRateTime_ = 0;
};

}  // namespace fitgame
