#include "game/GameState.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/host/PlayerData.h"
#include "game/state/StaticState.h"

// Each static registers its own reset (game/state/StaticState.h), so a new
// one is reset with the rest without a line here.
void ResetGameState() { StaticState::ResetAll(); }

void AttachGameState(fe::World& world) {
  // Each call adds another handler, so attaching twice would settle the mode twice per activation.
  world.scenes().onSceneActivating.Add([](const std::string& name) { PlayerData::SettleGameMode(name); });
}
