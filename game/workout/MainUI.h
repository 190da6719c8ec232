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

class CourseMap;
class RankPage;

// The workout screen: live readings, machine controls, the ways a workout
// ends, and the host calls other actors make through it.
class MainUI : public WorkoutScreen {
 public:
  // One machine control: a root with "Add", "Cut" and "BG/TextValue" below.
  // A missing root or child is logged as the screen's and left absent (its
  // buttons stay unwired, its value unshown).
  struct SettingPanel {
    SettingPanel() = default;
    SettingPanel(const MainUI& screen, fe::SceneObject* root);
    fe::Ref<fe::SceneObject> go;
    fe::Ref<fe::Button> buttonUP;
    fe::Ref<fe::Button> buttonDown;
    fe::Ref<fe::Text> textValue;
  };

  static fe::Ref<MainUI> _this;

  fe::Ref<fe::Text> TextTime;
  fe::Ref<fe::Text> TextSpeed;
  fe::Ref<fe::Text> TextSlope;
  fe::Ref<fe::Text> TextDistance;
  // An addition beside the labels above: the host's heart rate ("--" until
  // a reading carries one). May be empty in a scene.
  fe::Ref<fe::Text> TextHeartRate;
  fe::Ref<fe::SceneObject> dialogExit;
  fe::Ref<fe::SceneObject> dialogExitRank;
  fe::Ref<fe::Button> buttonExitRank;
  fe::Ref<fe::Button> buttonBack;
  fe::Ref<fe::Button> buttonPause;
  fe::Ref<fe::Button> buttonStart;
  fe::Ref<fe::Button> buttonExit;
  fe::Ref<fe::Button> buttonClose;
  fe::Ref<fe::Button> buttonTest;
  SettingPanel SpeedSettingPanel;
  SettingPanel poDuSettingPanel;
  SettingPanel resistancePanel;
  fe::Ref<fe::SceneObject> speedSetting;
  fe::Ref<fe::SceneObject> poDuSetting;
  fe::Ref<fe::SceneObject> resistanceSetting;
  fe::Ref<fe::SceneObject> countdown;
  fe::Ref<CourseMap> miniMap;
  fe::Ref<RankPage> rankPage;

  // Display (live readings). Returns false when elapsedTime does not parse:
  // the record is kept but no label changes.
  bool SetData(std::shared_ptr<StageBean> stageBean) override;
  void ShowUIByMachine() override;
  // A screen without a mini map says so.
  void UpDateMiniMap() override;

  // Host calls: each one guarded call on the host bridge class.
  void requestUserInfo();
  void requestReceiveSceneInfo() override;
  void requestBluetoothInfo();
  void startMachine();
  void pauseMachine();
  void stopMachine();
  void uploadScore();
  void setSpeed(const std::string& speed);
  void setSlope(const std::string& slope);
  void setResistance(const std::string& resistance);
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

  // How far the held reading says the user got, for the 500 m rules.
  enum class Covered { NoReading, Unreadable, Short, Enough };
  Covered covered() const;

  // Adds `act` to the button's click event; it runs only while this screen
  // is alive.
  void Wire(const fe::Ref<fe::Button>& button, std::function<void(MainUI&)> act);
  void OnBack();
  void OnStart();
  void OnPause();
  void OnExit();
  void StepSpeed(float delta);
  void StepSlope(int delta);
  void StepResistance(int delta);
  // Stop the machine and quit one second of game time from now. That needs
  // no screen: it happens even if the scene changes within the second. A
  // second checkout while one is pending adds nothing.
  void StopAndQuitLater();
  // The workout's score goes to the host once, however many checkouts end it.
  void UploadOnce();
  bool scoreUploaded_ = false;
  bool stopPending_ = false;
};
