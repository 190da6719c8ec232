#pragma once
#include <string_view>

// The machine a user record's machineTypeIndex names. A host sends "1" for a
// treadmill (speed and slope) and "2" for a resistance machine (resistance,
// the user's own cadence); any other text, or none, is neither, and each
// reader says what it does then.
enum class Machine { Treadmill, Resistance, Other };

Machine MachineNamed(std::string_view machineTypeIndex);

// Whether the held user (PlayerData::userData) is on that machine.
bool OnMachine(Machine machine);
