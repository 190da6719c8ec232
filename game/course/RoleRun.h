#pragma once
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/course/RoleManager.h"
#include "game/host/FreeRunnerTarget.h"
#include "game/host/Records.h"

// The free runner: not carried by a path cart, it walks along its own
// heading at the machine's speed while its next step lands on a road
// collider (an object whose name contains "RoadCollider"), stands on the
// ground below it, and turns by the two turn buttons (held), the input axis
// "Horizontal" and the host's "turnLeft" / "turnRight" commands, each of
// which keeps turning for 0.1 seconds. Left turns are negative, about the
// runner's own up axis.
// It registers itself as FreeRunnerTarget::instance (RoleRun::instance), so
// the receiver hands it the live speed; in its park the receiver's
// characterControl links it too, for the user's record.
class RoleRun : public FreeRunnerTarget {
 public:
  float speed = 5;            // km/h, the last given to SetSpeed
  float rotationSpeed = 100;  // degrees per second
  fe::Ref<fe::Button> btLeft, btRight;
  fe::Ref<fe::Animator> animator;
  // The user's look: the model selector of the runner and its name label
  // (either may be empty).
  fe::Ref<RoleManager> roleManager;
  fe::Ref<fe::Text> textName;
  // Shown while the runner stands at a path's edge, walking into it (may be
  // empty): the user is told to turn rather than left wondering.
  fe::Ref<fe::SceneObject> edgeHint;

  static constexpr float kRoadProbeRadius = 0.33f;
  static constexpr float kCommandTurnSeconds = 0.1f;

  // The machine speed in km/h: the walk and the running animation follow it.
  void SetSpeed(float s) override;
  // Names the runner and dresses it as the user's runner is dressed.
  void SetUserData(const std::shared_ptr<UserData>& ud) override;

  float animationSpeed() const { return tSpeed; }
  // True when a sphere of `radius` round `at` touches a road collider.
  static bool OnRoad(const glm::vec3& at, float radius = kRoadProbeRadius);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  float tSpeed = 0;
  float turnRotateTimer = 0;

  void Turn(float degrees);
  void TurnStep(float direction);
  void OnControl();
  void SetAnimSpeed(float v);
};

// An empty script class kept for the scenes that carry it.
class RoleController : public fe::Component {};
