#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

namespace fe {

// Press-and-hold on an element: onPointerDown, then onHold once in every
// frame while the pointer stays down, then onPointerUp. It listens to the
// element's PointerHandler (added when missing), so every source of pointer
// input (the window, @press/@release, a replay) drives it. The hold ends when
// the element is hidden or its button is made non-interactable.
class HoldListener : public Component {
 public:
  Event<> onPointerDown;
  Event<> onHold;
  Event<> onPointerUp;

  bool isHolding() const { return holding_; }

  // The listener on `obj`, added (with its pointer handler) when it has none.
  static HoldListener* Get(SceneObject& obj);

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void down();
  void up();
  Ref<PointerHandler> handler_;
  int downId_ = -1, upId_ = -1;
  bool holding_ = false;
};

}  // namespace fe
