#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class RoadPointMove;

// The endless scene's registry: which route follower new tiles hand their
// routes to.
class SceneObjectManager : public fe::Component {
 public:
  static fe::Ref<SceneObjectManager> instance;
  fe::Ref<RoadPointMove> romPlayer;

  void Awake() override;
};
