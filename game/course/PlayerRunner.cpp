/*
 * Looks the runner up by name on every call and caches nothing.
 */
#include "game/course/PlayerRunner.h"

#include "engine/core/World.h"

fe::PathCart* FindPlayerCart() {
  fe::SceneObject* go = fe::World::Get().activeScene().FindActive(kPlayerRunnerName);
  return go ? go->GetComponent<fe::PathCart>() : nullptr;
}
