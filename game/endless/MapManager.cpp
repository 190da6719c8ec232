#include "game/endless/MapManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

void MapManager::Start() {
  for (int i = 0; i < kTilesAhead; ++i) CreateOne();
}

void MapManager::CreateOne() {
  fe::SceneObject* tile = chain.LayNext(*this, AllTP);
  if (!tile) return;
  // The first tile stands where its template does, at no end marker: it is
  // not listed, but leaving it retires it like the rest.
  if (!laidFirst)
    firstTile.reset(tile);
  else
    AllTPIns.emplace_back(tile);
  laidFirst = true;
}

bool MapManager::IsOurTile(const fe::SceneObject* go) const {
  if (!go) return false;
  if (firstTile.get() == go) return true;
  return std::any_of(AllTPIns.begin(), AllTPIns.end(),
                     [go](const fe::Ref<fe::SceneObject>& t) { return t.get() == go; });
}

void MapManager::Update() {
  const fe::SceneObject* runner = roleGo.get();
  if (!runner) {
    if (!noRunnerLogged) fe::log::From(*this, "no runner (roleGo); no tiles are laid as it goes");
    noRunnerLogged = true;
    return;
  }
  const fe::Transform& tr = runner->transform();
  fe::RaycastHit hit;
  if (!fe::Physics::Raycast(tr.position() + tr.up(), -tr.up(), hit)) return;
  fe::SceneObject* under = &hit.collider->gameObject();
  if (lastRaycastHitGo.get() == under) return;
  fe::SceneObject* left = lastRaycastHitGo ? lastRaycastHitGo->parent() : nullptr;
  lastRaycastHitGo.reset(under);
  // Only leaving one of our tiles for another object retires a tile: a step
  // between two colliders of the same tile, or off something that is not a
  // tile, would otherwise drop the tile underfoot or lay tiles without end.
  if (!IsOurTile(left) || under->parent() == left) return;
  AllTPIns.erase(std::remove_if(AllTPIns.begin(), AllTPIns.end(),
                                [left](const fe::Ref<fe::SceneObject>& t) { return !t || t.get() == left; }),
                 AllTPIns.end());
  if (firstTile.get() == left) firstTile.reset();
  fe::Destroy(left, kRetiredLife);
  CreateOne();
}

FE_REGISTER(MapManager) {
  t.Field("AllTP", &MapManager::AllTP).Field("roleGo", &MapManager::roleGo).Method("CreateOne", &MapManager::CreateOne);
}
