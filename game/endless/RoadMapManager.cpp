/*
 * Lays road tiles and hands each tile's route to the follower, which calls ToNext as it finishes
 * one, so one new tile replaces each route walked. CreateOne finds the follower through
 * SceneObjectManager, so that must be set before Start for the first routes to be queued. AllTPIns
 * holds the laid tiles oldest first.
 */
#include "game/endless/RoadMapManager.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "game/endless/RoadPointMove.h"
#include "game/endless/RoadPoints.h"
#include "game/endless/SceneObjectManager.h"

StaticRef<RoadMapManager> RoadMapManager::instance{"RoadMapManager::instance"};

void RoadMapManager::Awake() { instance.reset(this); }

void RoadMapManager::Start() {
  for (int i = 0; i < kTilesAhead; ++i) CreateOne();
}

void RoadMapManager::CreateOne() {
  fe::SceneObject* tile = chain.LayNext(*this, AllTP);
  if (!tile) return;
  fe::SceneObject* routeGo = tile->Find(kRoutePath);
  RoadPoints* route = routeGo ? routeGo->GetComponent<RoadPoints>() : nullptr;
  RoadPointMove* follower = SceneObjectManager::instance ? SceneObjectManager::instance->romPlayer.get() : nullptr;
  if (!route) {
    if (!noRouteLogged) fe::log::Fromf(*this, "tile {} has no route at {}; nothing walks it", tile->name(), kRoutePath);
    noRouteLogged = true;
  } else if (!follower) {
    if (!noFollowerLogged)
      fe::log::From(*this, "no route follower (SceneObjectManager.romPlayer); the routes go nowhere");
    noFollowerLogged = true;
  } else {
    follower->SetRouteSupplier(this);
    follower->AddRoadPoint(route);
  }
  // Listed even when no route was handed over, so ToNext can still retire it in laying order.
  AllTPIns.emplace_back(tile);
}

void RoadMapManager::ToNext() {
  if (!AllTPIns.empty()) {
    fe::Ref<fe::SceneObject> oldest = AllTPIns.front();
    AllTPIns.erase(AllTPIns.begin());
    // With tiles A to E laid, the first ToNext holds A here and lays F; the second schedules A's
    // destruction and holds B.
    if (readyToDestrioy) fe::Destroy(readyToDestrioy.get(), kRetiredLife);
    readyToDestrioy = oldest;
  }
  CreateOne();
}

FE_REGISTER(RoadMapManager) {
  t.Field("AllTP", &RoadMapManager::AllTP)
      .Method("CreateOne", &RoadMapManager::CreateOne)
      .Method("ToNext", &RoadMapManager::ToNext);
}
