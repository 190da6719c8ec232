/*
 * Supplies the game's name and version as string literals, which callers never free.
 */
#include "game/GameInfo.h"

namespace fitgame {
const char* GameName() { return "fitgame"; }
const char* GameVersion() { return "0.1.0"; }
}  // namespace fitgame
