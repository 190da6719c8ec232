#pragma once
#include <optional>
#include <string>

#include "app/ftms/ControlPoint.h"
#include "app/ftms/MachineData.h"

namespace fitgame::ftms {

// A machine's running total that carries on when the machine starts its own
// again from 0 (a restart after a dropped link, a counter that wrapped).
class CarriedTotal {
 public:
  double Feed(double raw);
  std::optional<double> value() const;

 private:
  double base_ = 0, last_ = 0;
  bool has_ = false;
};

// What the host knows of the workout from the machine's notifications and
// the strap's, turned into the game's reading.
class ReadingState {
 public:
  // A machine notification: its fields replace those it carries (a machine
  // may spread its fields over several notifications).
  void Machine(const MachineFields& f);
  // A strap's rate at `now` (seconds on any steady clock): it wins over the
  // machine's while fresh.
  void Strap(double bpm, double now);
  // While the link is down, readings show the last values at speed 0.
  void SetLink(bool up) { linkUp_ = up; }
  // The machine stopped itself: its belt or flywheel stands.
  void Stopped();
  // The machine's resistance range: its levels shown as the game's 0-100.
  void SetResistanceRange(std::optional<Range> r) { resistanceRange_ = r; }

  // The ReceiveData text: speed a number, the rest whole numbers as texts;
  // a field the machine never sent is left out. `hostElapsed` stands in for
  // a machine that keeps no time.
  std::string ReadingJson(double hostElapsed, double now) const;
  // The speed that reading shows (0 while the link is down).
  double speed() const;
  std::optional<double> heartRate(double now) const;
  std::optional<double> distance() const { return distance_.value(); }
  std::optional<double> energy() const { return energy_.value(); }
  std::optional<double> steps() const { return steps_.value(); }
  std::optional<double> elapsed() const { return elapsed_.value(); }

  static constexpr double kStrapFreshSeconds = 5;

 private:
  MachineFields last_;
  CarriedTotal distance_, energy_, elapsed_, steps_;
  bool linkUp_ = true;
  std::optional<double> strapBpm_;
  double strapAt_ = 0;
  std::optional<Range> resistanceRange_;
};

}  // namespace fitgame::ftms
