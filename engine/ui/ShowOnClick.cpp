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
  Ref<ShowOnClick> self(this);
  clickId_ = wired_->onClick.Add([self] {
    if (!self) return;
    for (auto& o : self->hide)
      if (o) o->SetActive(false);
    for (auto& o : self->show)
      if (o) o->SetActive(true);
  });
}

void ShowOnClick::OnDestroy() {
  if (wired_ && clickId_ >= 0) wired_->onClick.Remove(clickId_);
  clickId_ = -1;
}

}  // namespace fe

using fe::ShowOnClick;
FE_REGISTER(ShowOnClick) {
  t.Field("button", &ShowOnClick::button).Field("show", &ShowOnClick::show).Field("hide", &ShowOnClick::hide);
}
