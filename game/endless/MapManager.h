#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/endless/TileChain.h"

// The endless trail ahead of a runner that steers itself: seven tiles at
// the first frame; each time the ground under the runner changes to another
// tile, the tile left behind goes (5 s later) and one more is laid ahead.
// A tile is the parent of the collider hit, so a tile's ground colliders
// sit on its direct children.
class MapManager : public fe::Component {
 public:
  static constexpr int kTilesAhead = 7;
  static constexpr float kRetiredLife = 5.f;  // seconds

  std::vector<fe::Ref<fe::SceneObject>> AllTP;
  std::vector<fe::Ref<fe::SceneObject>> AllTPIns;
  fe::Ref<fe::SceneObject> roleGo;

  void CreateOne();

  void Start() override;
  void Update() override;

 private:
  TileChain chain;
  fe::Ref<fe::SceneObject> firstTile;
  fe::Ref<fe::SceneObject> lastRaycastHitGo;
  bool laidFirst = false;
  bool noRunnerLogged = false;

  // Whether `go` is a tile this generator laid and still holds.
  bool IsOurTile(const fe::SceneObject* go) const;
};
