/*
 * Resolves the button once, when the component wakes, and from then on each click hides one set of
 * objects and then shows another.
 */
#include "engine/ui/ShowOnClick.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"

namespace fe {

void ShowOnClick::Awake() {
  wired_ = button ? button : Ref<Button>(GetComponent<Button>());
  if (!wired_) {
    log::From(*this, "no button linked or on this object; nothing shows or hides");
    return;
  }
  wired_->onClick.Add(*this, [](ShowOnClick& s) {
    // Hiding runs first, so an object in both lists ends up active.
    for (auto& o : s.hide)
      if (o) o->SetActive(false);
    for (auto& o : s.show)
      if (o) o->SetActive(true);
  });
}

}  // namespace fe

using fe::ShowOnClick;
FE_REGISTER(ShowOnClick) {
  t.Field("button", &ShowOnClick::button).Field("show", &ShowOnClick::show).Field("hide", &ShowOnClick::hide);
}
