#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "game/host/Records.h"

// What the receiver hands the workout screen. The screen (MainUI) implements
// it, so the host layer links the screen without knowing the workout
// subsystem; a scene link to an object without one is refused on load.
class WorkoutScreen : public fe::Component {
 public:
  // Set while the start button waits for the machine's first reading; a
  // reading that reaches the screen clears it.
  bool isReadyRun = false;

  // Shows a live reading. Returns false when elapsedTime does not parse: the
  // record is kept but nothing is shown.
  virtual bool SetData(std::shared_ptr<StageBean> stageBean) = 0;
  virtual void ShowUIByMachine() = 0;
  virtual void requestReceiveSceneInfo() = 0;
  virtual void closeAndCheckout() = 0;
  // Redraws the screen's course map for the scene and machine type.
  virtual void UpDateMiniMap() = 0;
};
