/*
 * Passes a resistance level on to the workout screen as text; without that screen the call does
 * nothing.
 */
#include "game/powerup/SendResistance.h"

#include "game/workout/MainUI.h"

namespace powerup {

void SendResistance(const std::string& level) {
  if (MainUI::_this) MainUI::_this->setResistance(level);
}

}  // namespace powerup
