#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/endless/RouteSupplier.h"
#include "game/endless/TileChain.h"
#include "game/state/StaticState.h"

// The endless road ahead of a route follower: five tiles at the first
// frame, and one new tile for each route the follower finishes. The tile
// just left stays whole until the next retirement, then goes 5 s later.
class RoadMapManager : public fe::Component, public RouteSupplier {
 public:
  static StaticRef<RoadMapManager> instance;

  static constexpr int kTilesAhead = 5;
  static constexpr float kRetiredLife = 5.f;  // seconds
  static constexpr const char* kRoutePath = "模块/RoadPoints_路线点";

  std::vector<fe::Ref<fe::SceneObject>> AllTP;
  std::vector<fe::Ref<fe::SceneObject>> AllTPIns;
  fe::Ref<fe::SceneObject> readyToDestrioy;

  void CreateOne();
  void ToNext() override;

  void Awake() override;
  void Start() override;

 private:
  TileChain chain;
  bool noRouteLogged = false;
  bool noFollowerLogged = false;
};
