#include "engine/ui/HoldListener.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistration.h"

namespace fe {

HoldListener* HoldListener::Get(SceneObject& obj) {
  if (auto* h = obj.GetComponent<HoldListener>()) return h;
  return obj.AddComponent<HoldListener>();
}

void HoldListener::Awake() {
  PointerHandler* h = GetComponent<PointerHandler>();
  if (!h) h = gameObject().AddComponent<PointerHandler>();
  handler_.reset(h);
  downId_ = h->onPointerDown.Add([this] { down(); });
  upId_ = h->onPointerUp.Add([this] { up(); });
}

void HoldListener::down() {
  // The pointer handler takes a press on a disabled button; a hold does not.
  if (const Button* b = GetComponent<Button>(); b && !b->interactable) return;
  onPointerDown.Invoke();
  holding_ = true;
}

void HoldListener::up() {
  if (!holding_) return;
  onPointerUp.Invoke();
  holding_ = false;
}

void HoldListener::Update() {
  if (!holding_) return;
  PointerHandler* h = handler_.get();
  const Button* b = GetComponent<Button>();
  if (!h || !h->isPressed() || (b && !b->interactable)) {
    // Let go: through the handler, so the pointer's own release finds
    // nothing held any more.
    if (h && h->isPressed())
      h->PointerUp();
    else
      up();
    return;
  }
  onHold.Invoke();
}

void HoldListener::OnDisable() {
  if (PointerHandler* h = handler_.get(); h && h->isPressed()) h->PointerUp();
  up();
}

void HoldListener::OnDestroy() {
  if (PointerHandler* h = handler_.get()) {
    h->onPointerDown.Remove(downId_);
    h->onPointerUp.Remove(upId_);
  }
  handler_.reset();
}

}  // namespace fe

using fe::HoldListener;
FE_REGISTER(HoldListener) {}
