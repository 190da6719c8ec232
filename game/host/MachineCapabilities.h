#pragma once
#include <memory>

#include "game/state/StaticState.h"
#include "game/training/WorkoutDriver.h"

// What the machine behind the host can be told beyond the calls every host
// has (setSpeed, setSlope, setResistance). The app installs the one its host
// answers for; with none installed the machine takes the common calls only.
class MachineCapabilities {
 public:
  virtual ~MachineCapabilities() = default;
  // True when kTargetPowerCall ("setPower W") reaches the machine (a Bluetooth trainer in
  // its power mode); otherwise a bike is driven by resistance.
  virtual bool TakesTargetPower() const = 0;

  static void Install(std::shared_ptr<const MachineCapabilities> c) { installed() = std::move(c); }
  static bool HostTakesTargetPower() { return installed() && installed()->TakesTargetPower(); }

 private:
  // Registers itself with the game's statics on first use; empty until then,
  // and again after ResetGameState.
  static std::shared_ptr<const MachineCapabilities>& installed() {
    static StaticSlot<const MachineCapabilities> c{"MachineCapabilities"};
    return c.get();
  }
};
