#include "game/GameState.h"

#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/endless/RoadMapManager.h"
#include "game/endless/RoadPointMove.h"
#include "game/endless/SceneObjectManager.h"
#include "game/host/FreeRunnerTarget.h"
#include "game/host/MachineCapabilities.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/powerup/BoatMoveState.h"
#include "game/powerup/S10BuffManager.h"
#include "game/scenes/TestUI.h"
#include "game/training/TrainingSettings.h"
#include "game/workout/MainUI.h"
#include "game/workout/PowerUpScreen.h"
#include "game/workout/WorkoutPlayer.h"

namespace {

// Every static the game keeps, one entry each: a new registration (an
// `instance` or `_this`, a static list) adds its line here and is reset with
// the rest.
constexpr void (*kResets[])() = {
    [] { PlayerData::Reset(); },
    [] { ReceiveMobelData::jumpToIndex = 0; },
    [] { ReceiveMobelData::actReceiveSceneInfo.Clear(); },
    [] { ReceiveMobelData::actReceiveControl.Clear(); },
    [] { MainUI::_this.reset(); },
    [] { DollyCartEndEffect::_this.reset(); },
    [] { FreeRunnerTarget::instance.reset(); },
    [] { PowerUpScreen::instance.reset(); },
    [] { RoadMapManager::instance.reset(); },
    [] { RoadPointMove::instance.reset(); },
    [] { SceneObjectManager::instance.reset(); },
    [] { BoatMoveState::instance.reset(); },
    [] { S10BuffManager::instance.reset(); },
    [] { TestUI::debugUi = false; },
    [] { TrainingSettings::Reset(); },
    [] { MachineCapabilities::Reset(); },
    [] { WorkoutPlayer::instance.reset(); },
};

}  // namespace

void ResetGameState() {
  for (auto reset : kResets) reset();
}

void AttachGameState(fe::World& world) {
  world.scenes().onSceneActivating.Add([](const std::string& name) { PlayerData::SettleGameMode(name); });
}
