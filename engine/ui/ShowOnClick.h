#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"

namespace fe {

// Screen flow made in the scene: a click on `button` (when empty, the button
// of this object) shows the `show` objects and hides the `hide` ones (a start
// button that gives way to pause, and pause back to start). Any click counts,
// a person's or code's (Button::onClick).
class ShowOnClick : public Component {
 public:
  Ref<Button> button;
  std::vector<Ref<SceneObject>> show;
  std::vector<Ref<SceneObject>> hide;

  void Awake() override;

 private:
  Ref<Button> wired_;
};

}  // namespace fe
