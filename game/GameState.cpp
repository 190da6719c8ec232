#include "game/GameState.h"

#include "game/course/DollyCartEndEffect.h"
#include "game/host/FreeRunnerTarget.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/scenes/TestUI.h"
#include "game/workout/MainUI.h"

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
    [] { TestUI::debugUi = false; },
};

}  // namespace

void ResetGameState() {
  for (auto reset : kResets) reset();
}
