/*
 * Waking publishes this component as the shared instance through which RoadMapManager reaches
 * romPlayer; a later one replaces it.
 */
#include "game/endless/SceneObjectManager.h"

#include "engine/core/TypeRegistration.h"
#include "game/endless/RoadPointMove.h"

StaticRef<SceneObjectManager> SceneObjectManager::instance{"SceneObjectManager::instance"};

void SceneObjectManager::Awake() { instance.reset(this); }

FE_REGISTER(SceneObjectManager) { t.Field("romPlayer", &SceneObjectManager::romPlayer); }
