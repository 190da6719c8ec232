#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"

// The debug screen of the course scenes: switch the runner's model (and
// redraw the mini map), show or hide a freshly built rank page, place the
// finish. Players do not see it: `debugUi` (the --debug-ui flag, or F3 in the
// game) shows its buttons together with the workout screen's 测试 button,
// which the screen's scenes leave hidden.
class TestUI : public fe::Component {
 public:
  fe::Ref<fe::Button> buttonSwitchMode;  // "button切换运动模式" in the scenes
  fe::Ref<fe::Button> buttonRank;
  fe::Ref<fe::Button> buttonEnd;

  static bool debugUi;

  void Start() override;
  void Update() override;

 private:
  void Apply();
  bool shown_ = false;
};
