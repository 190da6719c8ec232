#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

// The home screen: the button at list position i opens the scene with build
// index i + 1 at once (never the loading scene, index 0).
class HomeSceneFreeCamera : public fe::Component {
 public:
  std::vector<fe::Ref<fe::Button>> buttons;
  void Start() override;
};
