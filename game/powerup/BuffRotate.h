#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A pickup: spins in place and starts its power-up when the player's
// runner or boat comes within `activeDis`; one passed by (near, then away
// again) vanishes too. On the runner course a fresh pickup takes the spot
// 30 s later; on the boat course new tiles bring new ones.
class BuffRotate : public fe::Component {
 public:
  static constexpr float kBoatReach = 0.25f;
  static constexpr float kRunnerReach = 1.25f;
  static constexpr float kNearMargin = 5.f;
  static constexpr float kReplaceSeconds = 30.f;

  float rotationSpeed = 180;  // degrees per second
  int buttonIndex = 0;
  fe::Ref<fe::SceneObject> targetPlayer;
  bool isS7S8 = false;
  float activeDis = kBoatReach;
  bool nearItem = false;

  // True for the power-ups that make the workout harder.
  static bool Hostile(int index) { return index == 1 || index == 3 || index == 5; }
  // The boat courses: "S7_BoatOld" and any scene whose name holds "S8_".
  static bool IsBoatCourse(const std::string& sceneName);

  void UseSkills();

  void Start() override;
  void Update() override;

 private:
  bool done_ = false;
  bool noTargetLogged_ = false;

  void Vanish();
  void ReplaceLater();
};
