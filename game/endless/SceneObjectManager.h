#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/state/StaticState.h"

class RoadPointMove;

// The endless scene's registry: which route follower new tiles hand their
// routes to.
class SceneObjectManager : public fe::Component {
 public:
  static StaticRef<SceneObjectManager> instance;
  fe::Ref<RoadPointMove> romPlayer;

  void Awake() override;
};
