/*
 * Toggles the boat between its resting and moving objects and gives the road follower the matching
 * speed, 10 or 0. No state is stored: the moving object's active flag is the state.
 */
#include "game/powerup/BoatMoveState.h"

#include "engine/core/TypeRegistration.h"
#include "game/endless/RoadPointMove.h"

StaticRef<BoatMoveState> BoatMoveState::instance{"BoatMoveState::instance"};

void BoatMoveState::Awake() { instance.reset(this); }

void BoatMoveState::ChangeState() {
  // With boat运动 unset this is false on each call, so the boat can only come to rest.
  const bool underWay = boat运动 && !boat运动->activeSelf();
  if (boat运动) boat运动->SetActive(underWay);
  if (boat停止) boat停止->SetActive(!underWay);
  if (RoadPointMove* follower = RoadPointMove::instance.get()) follower->SetMoveSpeed(underWay ? kUnderWaySpeed : 0.f);
}

FE_REGISTER(BoatMoveState) {
  t.Field("boat停止", &BoatMoveState::boat停止)
      .Field("boat运动", &BoatMoveState::boat运动)
      .Method("ChangeState", &BoatMoveState::ChangeState);
}
