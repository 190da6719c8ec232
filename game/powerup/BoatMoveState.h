#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/state/StaticState.h"

// The boat's two looks, at rest and under way, swapped with its base speed.
class BoatMoveState : public fe::Component {
 public:
  static StaticRef<BoatMoveState> instance;
  static constexpr float kUnderWaySpeed = 10.f;  // units per second

  fe::Ref<fe::SceneObject> boat停止;
  fe::Ref<fe::SceneObject> boat运动;

  // Under way becomes at rest and the reverse; the next live speed from the
  // machine sets the base speed again.
  void ChangeState();

  void Awake() override;
};
