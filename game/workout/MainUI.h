#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Widgets.h"
#include "game/host/Records.h"
#include "game/host/WorkoutScreen.h"
#include "game/state/StaticState.h"
#include "game/workout/MachineControls.h"
#include "game/workout/ReadingsDisplay.h"
#include "game/workout/WorkoutEnding.h"

class CourseMap;
class RankPage;

// The workout screen: one component that scenes link by this name, made of
// the live readings, the machine controls and the ways a workout ends (each
// in its own part, whose fields the scene sets as this screen's), plus the
// host calls other actors make through it.
class MainUI : public WorkoutScreen, public ReadingsDisplay, public MachineControls, public WorkoutEnding {
 public:
  static StaticRef<MainUI> _this;

  fe::Ref<fe::Button> buttonTest;
  fe::Ref<fe::SceneObject> countdown;
  fe::Ref<CourseMap> miniMap;
  fe::Ref<RankPage> rankPage;

  // Display (live readings). Returns false when elapsedTime does not parse:
  // the record is kept but no label changes.
  bool SetData(std::shared_ptr<StageBean> stageBean) override;
  void ShowUIByMachine() override;
  // A screen without a mini map says so.
  void UpDateMiniMap() override;

  // Host calls beside the machine controls': each one guarded call on the
  // host bridge class.
  void requestUserInfo();
  void requestReceiveSceneInfo() override;
  void requestBluetoothInfo();
  void setIndulgeModel(const std::string& indulgeState);
  void showHostMainWindow();
  void testFunc();

  // Ends of a workout.
  void Checkout();
  void closeAndCheckout() override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Read-only views for tests and the debug inspector.
  bool running() const { return isRuning; }
  const std::shared_ptr<StageBean>& heldReading() const { return stageBean; }

 private:
  bool isRuning = false;
  std::shared_ptr<StageBean> stageBean;

  Covered covered() const;

  // Adds `act` to the button's click event; it runs only while this screen
  // is alive.
  void Wire(const fe::Ref<fe::Button>& button, std::function<void(MainUI&)> act);
  void OnStart();
  void OnPause();
  void OnExit();
};
