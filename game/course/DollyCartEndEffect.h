#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/path/PathCart.h"
#include "game/state/StaticState.h"

// The end of a race: once the machine's distance comes within 30 of the
// host's target, the finish marker is placed on its own cart 30 path units
// ahead of the player's runner; when the runner reaches it the marker opens,
// fireworks go off, the machine pauses, the result dialog and rank page show,
// the robots stop and the runner celebrates.
class DollyCartEndEffect : public fe::Component {
 public:
  static StaticRef<DollyCartEndEffect> _this;

  fe::Ref<fe::PathCart> pathCart;   // the marker's cart
  fe::Ref<fe::Animator> animator;   // the marker, with the bool "Open"
  fe::Ref<fe::SceneObject> yanhua;  // the fireworks

  void SetEndPoint();
  void Show(bool s);
  void PlayEffect();
  void SetEndPointTest();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool placed() const { return isShow; }

 private:
  void Finish();

  fe::Ref<fe::PathCart> dollyCart1;
  bool isShow = false;
};
