#pragma once
#include <string>

namespace powerup {

// Asks the host for that resistance level through the workout screen's
// setResistance; nothing when the scene has no workout screen. Both the
// power-up screen and the runner course's power-ups send it this way.
void SendResistance(const std::string& level);

}  // namespace powerup
