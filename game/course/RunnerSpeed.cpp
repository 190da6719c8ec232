/*
 * Converts a km/h reading to metres a second and halves it on a resistance machine: 36 gives 10,
 * or 5 there.
 */
#include "game/course/RunnerSpeed.h"

#include "game/host/MachineType.h"

float RunnerMetresPerSecond(float kmh) {
  const float metres = kmh / 3.6f;
  return OnMachine(Machine::Resistance) ? metres * 0.5f : metres;
}
