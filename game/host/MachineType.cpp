/*
 * Matches the index text exactly; OnMachine looks up the held user at each call, so a changed
 * record counts at once.
 */
#include "game/host/MachineType.h"

#include "game/host/PlayerData.h"

Machine MachineNamed(std::string_view machineTypeIndex) {
  if (machineTypeIndex == "1") return Machine::Treadmill;
  if (machineTypeIndex == "2") return Machine::Resistance;
  return Machine::Other;
}

bool OnMachine(Machine machine) { return MachineNamed(PlayerData::MachineType()) == machine; }
