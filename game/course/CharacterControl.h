#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathCart.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/course/RoleManager.h"
#include "game/host/Records.h"
#include "game/host/RunnerTarget.h"

class RouteSpeedTarget;

// A runner of a course: the user's own (the object named "DollyCart1") or a
// computer runner. Turns km/h into its cart's speed and its model's running
// animation, glides its camera rig near or far with speed, names the user
// above the runner and picks the character model.
class CharacterControl : public RunnerTarget {
 public:
  CharacterControl();

  fe::Ref<fe::Canvas> canvasName;
  fe::Ref<fe::Text> textName;
  fe::Ref<RoleManager> roleManager;
  fe::Ref<fe::Animator> roleAnimator;
  // The route follower of the endless mode (a RouteSpeedTarget); may be empty.
  fe::Ref<fe::Component> roadPointMove;
  fe::Ref<fe::PathCart> pathCart;
  bool runReverse = false;
  fe::Ref<fe::SceneObject> cameraGo;

  glm::vec3 cameraPos1() const { return Entry(cameraPos1s); }
  glm::vec3 cameraPos2() const { return Entry(cameraPos2s); }
  glm::vec3 argle1() const { return Entry(argle1s); }
  glm::vec3 argle2() const { return Entry(argle2s); }
  fe::Animator* animator() const { return GetAnimator(); }

  fe::Animator* GetAnimator() const;
  void SetSpeed(float speed) override;
  void SetCameraPosBySpeed(float speed);
  void SetUserData(const std::shared_ptr<UserData>& ud) override;

  bool robot() const override { return isRobot; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool isRobot = true;
  // A missing or wrong route follower is logged once per runner, not on
  // every speed.
  bool routeFollowerReported = false;
  std::vector<glm::vec3> cameraPos1s, cameraPos2s, argle1s, argle2s;
  fe::Tween cameraMoveTween, cameraArgleTween;

  glm::vec3 Entry(const std::vector<glm::vec3>& list) const;
  // roadPointMove as the route follower it must be, or null (logged).
  RouteSpeedTarget* routeFollower();
  void OnRobotRun(bool run);
  void OnSceneInfo();
};
