/*
 * Forgets the last ghost choice, then hides the buttons of courses with no finished workout and
 * wires up the rest.
 */
#include "game/scenes/HomeGhostButtons.h"

#include <algorithm>
#include <string>

#include "engine/core/TypeRegistration.h"
#include "engine/scene/SceneManager.h"
#include "game/host/GhostChoice.h"
#include "game/host/WorkoutLog.h"

void HomeGhostButtons::Start() {
  GhostChoice::home.clear();
  std::vector<std::string> finished;
  // With no log the list stays empty, and so every button is hidden.
  if (WorkoutLog* log = WorkoutLog::Get()) finished = log->FinishedScenes();
  auto& scenes = fe::SceneManager::Get();
  const auto& build = scenes.buildList();
  for (size_t i = 0; i < buttons.size(); ++i) {
    if (!buttons[i]) continue;
    const size_t index = i + 1;
    // The size check must come first, as it guards build[index].
    const bool kept =
        index < build.size() && std::find(finished.begin(), finished.end(), build[index]) != finished.end();
    buttons[i]->gameObject().SetActive(kept);
    if (!kept) continue;
    buttons[i]->onClick.Add([index] {
      // Set before the load, so the choice is in place when the scene starts.
      GhostChoice::home = "best";
      fe::SceneManager::Get().LoadScene(static_cast<int>(index));
    });
  }
}

FE_REGISTER(HomeGhostButtons) { t.Field("buttons", &HomeGhostButtons::buttons); }
