/*
 * Keeps one runner's movement, animation and camera in step with its speed. Awake settles isRobot
 * first, because both event handlers branch on it. SetSpeed feeds the route follower or path cart,
 * then the animator, then the camera rig, and computer runners go through it too. The showIndex of
 * roleManager picks the camera view when a glide begins, so a later change waits for the next one.
 */
#include "game/course/CharacterControl.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/Camera.h"
#include "game/course/PlayerRunner.h"
#include "game/course/RouteSpeedTarget.h"
#include "game/course/RunnerSpeed.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/workout/MainUI.h"

namespace {
constexpr float kNearFarKmh = 8.f;
constexpr float kCameraGlide = 1.f;  // seconds
}  // namespace

// Entry 0 of each list looks from straight behind, entry 1 from the -x side. Positions and angles
// belong together: 3.5 across and 3.5 back needs a yaw of 45 degrees, 3.9 across and 6.75 back
// about 30.
CharacterControl::CharacterControl()
    : cameraPos1s{{0, 2, -4}, {-3.5f, 2.3f, -3.5f}},
      cameraPos2s{{0, 2.8f, -7}, {-3.9f, 4, -6.75f}},
      argle1s{{15, 0, 0}, {15, 45, 0}},
      argle2s{{15, 0, 0}, {15, 30, 0}} {}

glm::vec3 CharacterControl::Entry(const std::vector<glm::vec3>& list) const {
  const int index = roleManager ? roleManager->showIndex : 0;
  // A negative index would pick no entry; it reads as entry 0.
  return list[static_cast<size_t>(((index % 2) + 2) % 2)];
}

fe::Animator* CharacterControl::GetAnimator() const {
  if (PlayerData::gameMode == PlayerData::GameMode::InfiniteLoopMode) return roleAnimator.get();
  return roleManager ? roleManager->animator.get() : nullptr;
}

void CharacterControl::SetSpeed(float speed) {
  const float a = RunnerMetresPerSecond(speed);
  if (PlayerData::gameMode == PlayerData::GameMode::InfiniteLoopMode) {
    if (auto* follower = routeFollower()) follower->SetMoveSpeed(a);
  } else if (pathCart) {
    // Only the cart gets the sign: CharacterAnimDriver clamps a negative "Speed" to 0, which would
    // leave the model standing.
    pathCart->speed = runReverse ? -a : a;
  }
  // CharacterAnimDriver divides by the same 1.5, so 2 m/s is sent as 3 and read back as 2.
  if (auto* anim = GetAnimator()) anim->SetFloat("Speed", a * 1.5f);
  SetCameraPosBySpeed(speed);
}

RouteSpeedTarget* CharacterControl::routeFollower() {
  // The cast yields null both for an empty reference and for another component type, and the
  // message below tells them apart.
  auto* follower = dynamic_cast<RouteSpeedTarget*>(roadPointMove.get());
  if (!follower && !routeFollowerReported) {
    routeFollowerReported = true;
    fe::log::From(*this, roadPointMove ? "roadPointMove is not a route follower; the endless mode's speed moves nothing"
                                       : "no roadPointMove; the endless mode's speed moves nothing");
  }
  return follower;
}

void CharacterControl::SetCameraPosBySpeed(float speed) {
  // The old glides end first, so they cannot pull the rig against the new ones.
  cameraMoveTween.Kill();
  cameraArgleTween.Kill();
  const bool near = speed <= kNearFarKmh;
  if (!cameraGo) return;
  cameraMoveTween = fe::tween::LocalMove(cameraGo.get(), near ? cameraPos1() : cameraPos2(), kCameraGlide);
  cameraArgleTween = fe::tween::LocalRotate(cameraGo.get(), near ? argle1() : argle2(), kCameraGlide);
}

void CharacterControl::SetUserData(const std::shared_ptr<UserData>& ud) {
  if (!ud) return;
  if (textName) textName->text = TextOf(ud->userName);
  if (roleManager) roleManager->ShowModel(RoleManager::ModelIndexFor(*ud));
}

void CharacterControl::OnRobotRun(bool run) {
  if (!isRobot) return;
  SetSpeed(run ? fe::Random::Engine().Range(5.f, 10.f) : 0.f);
}

void CharacterControl::OnSceneInfo() {
  fe::SceneObject* countdown = MainUI::_this ? MainUI::_this->countdown.get() : nullptr;
  // Without an end point the computer runners are hidden and the user's own stays. With one, a
  // computer runner shows model 0 or 2, or 1 or 3 on machine "2".
  if (PlayerData::sceneInfo && PlayerData::sceneInfo->endPoint) {
    if (countdown) countdown->SetActive(true);
    gameObject().SetActive(true);
    // Either sex at random, dressed for the user's machine: a cyclist races
    // cyclists (odd models are the resistance machine's).
    if (isRobot && roleManager)
      roleManager->ShowModel((fe::Random::Engine().Range(0, 2) == 1 ? 2 : 0) +
                             (PlayerData::MachineType() == "2" ? 1 : 0));
  } else {
    if (countdown) countdown->SetActive(false);
    gameObject().SetActive(!isRobot);
  }
}

void CharacterControl::Awake() {
  PlayerData::InitGameMode();
  isRobot = gameObject().name() != kPlayerRunnerName;
  PlayerData::allRobotRun.Add(*this, [](CharacterControl& c, bool run) { c.OnRobotRun(run); });
}

void CharacterControl::Start() {
  // An assigned rig wins over the main camera; with neither, glides and name turning are skipped.
  if (!cameraGo)
    if (auto* cam = fe::Camera::main()) cameraGo = &cam->gameObject();
  ReceiveMobelData::actReceiveSceneInfo.Add(*this, [](CharacterControl& c) { c.OnSceneInfo(); });
}

void CharacterControl::Update() {
  if (fe::Time::frameCount() % 10 != 0 || !canvasName || !cameraGo) return;
  // Only the yaw is copied, so the name does not tilt with the camera's pitch.
  canvasName->transform().setLocalEulerAngles({0, cameraGo->transform().localEulerAngles().y, 0});
}

void CharacterControl::OnDestroy() {
  // Each runner's handler goes with it anyway; the whole list is emptied on
  // purpose, as the game has always done: runners leave together with their
  // scene, and the first to go clears the list for all.
  PlayerData::allRobotRun.Clear();
}

// isRobot and the camera lists are not registered; Awake and the constructor set them.
FE_REGISTER(CharacterControl) {
  t.Field("canvasName", &CharacterControl::canvasName)
      .Field("textName", &CharacterControl::textName)
      .Field("roleManager", &CharacterControl::roleManager)
      .Field("roleAnimator", &CharacterControl::roleAnimator)
      .Field("roadPointMove", &CharacterControl::roadPointMove)
      .Field("pathCart", &CharacterControl::pathCart)
      .Field("runReverse", &CharacterControl::runReverse)
      .Field("cameraGo", &CharacterControl::cameraGo);
}
