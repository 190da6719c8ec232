/*
 * Wires the buttons once, in Start; an empty entry is skipped but still counts, so the buttons
 * after it keep their scenes.
 */
#include "game/scenes/HomeSceneFreeCamera.h"

#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneManager.h"

void HomeSceneFreeCamera::Start() {
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;
    const int index = static_cast<int>(i) + 1;
    buttons[i]->onClick.Add([index] { fe::SceneManager::Get().LoadScene(index); });
  }
}

FE_REGISTER(HomeSceneFreeCamera) { t.Field("buttons", &HomeSceneFreeCamera::buttons); }
