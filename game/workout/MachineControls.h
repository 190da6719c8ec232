#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/host/Records.h"

// The workout screen's machine controls: the start and pause buttons, and a
// panel each for speed, slope and resistance. What they ask of the machine
// goes to the host, one guarded call each.
class MachineControls {
 public:
  // One panel: a root with "Add", "Cut" and "BG/TextValue" below. A missing
  // root or child is logged as the screen's and left absent (its buttons
  // stay unwired, its value unshown).
  struct SettingPanel {
    SettingPanel() = default;
    SettingPanel(const fe::Component& screen, fe::SceneObject* root);
    fe::Ref<fe::SceneObject> go;
    fe::Ref<fe::Button> buttonUP;
    fe::Ref<fe::Button> buttonDown;
    fe::Ref<fe::Text> textValue;
  };

  fe::Ref<fe::Button> buttonPause;
  fe::Ref<fe::Button> buttonStart;
  fe::Ref<fe::SceneObject> speedSetting;
  fe::Ref<fe::SceneObject> poDuSetting;
  fe::Ref<fe::SceneObject> resistanceSetting;
  SettingPanel SpeedSettingPanel;
  SettingPanel poDuSettingPanel;
  SettingPanel resistancePanel;

  void startMachine();
  void pauseMachine();
  void stopMachine();
  void setSpeed(const std::string& speed);
  void setSlope(const std::string& slope);
  void setResistance(const std::string& resistance);

 protected:
  // Finds each panel's buttons and value label below its root.
  void FindPanels(const fe::Component& screen);
  void ShowPanelValues(const StageBean& r) const;
  // Speed and slope on a treadmill ("1"), resistance on a resistance machine
  // ("2"); another type changes nothing.
  void ShowPanelsFor(const std::string& machineType);
  // Which of start and pause the course mode offers this frame.
  void ShowStartOrPause(bool running, bool readyRun, const StageBean* held);
  // Each step sends the held reading's value moved by `delta`; a value that
  // does not read as a number sends nothing.
  void StepSpeed(const fe::Component& screen, float delta);
  void StepSlope(int delta);
  void StepResistance(int delta);
};
