#include "engine/ui/ShowOnClick.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Widgets.h"

namespace fe {

void ShowOnClick::Awake() {
  Button* button = GetComponent<Button>();
  if (!button) {
    log::From(*this, "no button on this object; nothing shows or hides");
    return;
  }
  Ref<ShowOnClick> self(this);
  clickId_ = button->onClick.Add([self] {
    if (!self) return;
    for (auto& o : self->hide)
      if (o) o->SetActive(false);
    for (auto& o : self->show)
      if (o) o->SetActive(true);
  });
}

void ShowOnClick::OnDestroy() {
  if (Button* button = GetComponent<Button>(); button && clickId_ >= 0) button->onClick.Remove(clickId_);
  clickId_ = -1;
}

}  // namespace fe

using fe::ShowOnClick;
FE_REGISTER(ShowOnClick) { t.Field("show", &ShowOnClick::show).Field("hide", &ShowOnClick::hide); }
