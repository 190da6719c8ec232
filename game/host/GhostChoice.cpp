/*
 * Picks a race's ghost from the host's word or two static texts, which Reset empties.
 */
#include "game/host/GhostChoice.h"

#include "game/state/StaticState.h"

std::string GhostChoice::commandLine;
std::string GhostChoice::home;

namespace {
const StaticReset kGhostChoiceReset{"GhostChoice", &GhostChoice::Reset};
}  // namespace

std::string GhostChoice::For(const SceneInfo& info) {
  // A present but empty text wins too, giving no ghost.
  if (info.ghost) return *info.ghost;
  return home.empty() ? commandLine : home;
}

void GhostChoice::Reset() {
  commandLine.clear();
  home.clear();
}
