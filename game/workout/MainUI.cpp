/*
 * Runs the workout screen: it shows the machine's readings, wires the buttons and passes requests
 * to the host. Readings come in through SetData, which fills this screen and, outside the old loop
 * mode, PowerUpScreen too. Start finds the setting panels and binds each button to a handler; the
 * start and pause handlers set flags that Update turns into button visibility in the old loop
 * mode. Other code reaches the screen through _this, set in Awake and given up in OnDestroy.
 */
#include "game/workout/MainUI.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/host/HostCalls.h"
#include "game/host/PlayerData.h"
#include "game/workout/CourseMap.h"
#include "game/workout/PowerUpScreen.h"
#include "game/workout/RankPage.h"
#include "game/workout/ReadingFormat.h"
#include "game/workout/ScreenShow.h"
#include "game/workout/WorkoutPlayer.h"

StaticRef<MainUI> MainUI::_this{"MainUI::_this"};

namespace {

using screen::SetShown;

bool IsOldLoop() { return PlayerData::gameMode == PlayerData::GameMode::OldLoopMode; }

}  // namespace

// ---- display ----

bool MainUI::SetData(std::shared_ptr<StageBean> reading) {
  // Kept before it is checked: a null reading clears the held one, and Update and covered go by
  // whatever is held here, even if its time does not parse.
  stageBean = std::move(reading);
  if (!stageBean) return false;
  const StageBean& r = *stageBean;
  const auto t = ParseInt(r.elapsedTime);
  // A time that is not a number stops the whole display, so the labels keep the previous reading
  // instead of mixing old and new values.
  if (!t) return false;
  const std::string timeText = FormatElapsed(*t);
  ShowReading(r, timeText);
  ShowPanelValues(r);
  // The same formatted time goes to both screens, so they cannot differ by a second.
  if (!IsOldLoop() && PowerUpScreen::instance) PowerUpScreen::instance->ShowReading(r, timeText);
  return true;
}

void MainUI::ShowUIByMachine() {
  // Outside the old loop mode the panels' visibility is left as it is.
  if (IsOldLoop()) ShowPanelsFor(PlayerData::MachineType());
}

void MainUI::UpDateMiniMap() {
  if (!miniMap) {
    fe::log::From(*this, "no miniMap to update");
    return;
  }
  miniMap->UpDateMap();
}

void MainUI::Update() {
  if (fe::Application::Get().isAndroid() && fe::Input::Get().BackKeyDown()) {
    // Once covered() answers Enough, the back key no longer raises the exit dialog.
    if (covered() != Covered::Enough) SetShown(dialogExit, true);
  }
  // Outside the course mode the scene owns the start and pause buttons.
  if (!IsOldLoop()) return;
  // Runs each frame. The held reading may still be null, which ShowStartOrPause accepts.
  ShowStartOrPause(isRuning, isReadyRun, stageBean.get());
}

// ---- first frame and wiring ----

void MainUI::Awake() { _this = this; }

void MainUI::OnDestroy() {
  // Another screen may have taken _this in its own Awake before this one is destroyed; clearing it
  // regardless would lose the newer screen.
  if (_this == this) _this.reset();
}

void MainUI::Start() {
  // Gives the step buttons a fresh reading to count from in place of an earlier screen's. They use
  // this shared one, not the member that SetData stores.
  PlayerData::stageBean = std::make_shared<StageBean>();
  // Must come before the panel buttons are wired below: Wire skips a button that has not been
  // found.
  FindPanels(*this);
  fe::Application::Get().targetFrameRate = -1;

  // Cleared first so that opening the screen again does not stack a second handler. This also
  // drops handlers added elsewhere.
  PlayerData::backToMainApp.Clear();
  // Only engine objects are touched: the handler may run after this screen is gone.
  PlayerData::backToMainApp.Add([] {
    fe::Application::Get().targetFrameRate = 1;
    if (fe::Camera* cam = fe::Camera::main())
      if (auto* audio = cam->GetComponent<fe::AudioSource>()) audio->Pause();
  });

  Wire(buttonBack, [](MainUI& ui) { ui.Back(ui, ui.covered()); });
  if (IsOldLoop()) SetShown(buttonBack, true);
  Wire(buttonStart, [](MainUI& ui) { ui.OnStart(); });
  Wire(buttonPause, [](MainUI& ui) { ui.OnPause(); });
  requestUserInfo();
  Wire(buttonClose, [](MainUI& ui) { SetShown(ui.dialogExit, false); });
  Wire(buttonExit, [](MainUI& ui) { ui.OnExit(); });
  Wire(buttonExitRank, [](MainUI& ui) { ui.Checkout(); });
  Wire(buttonTest, [](MainUI& ui) { ui.testFunc(); });
  Wire(SpeedSettingPanel.buttonUP, [](MainUI& ui) { ui.StepSpeed(ui, 1.0f); });
  Wire(SpeedSettingPanel.buttonDown, [](MainUI& ui) { ui.StepSpeed(ui, -1.0f); });
  Wire(poDuSettingPanel.buttonUP, [](MainUI& ui) { ui.StepSlope(1); });
  Wire(poDuSettingPanel.buttonDown, [](MainUI& ui) { ui.StepSlope(-1); });
  // Resistance moves by 10 a press where speed and slope move by 1: from a held "40", Add sends
  // "50".
  Wire(resistancePanel.buttonUP, [](MainUI& ui) { ui.StepResistance(10); });
  Wire(resistancePanel.buttonDown, [](MainUI& ui) { ui.StepResistance(-10); });
}

// Absent buttons are passed over, so a scene may leave out the ones it does not use. The handler
// receives the screen as its argument and needs no captured pointer to it.
void MainUI::Wire(const fe::Ref<fe::Button>& button, std::function<void(MainUI&)> act) {
  if (!button) return;
  button->onClick.Add(*this, [act = std::move(act)](MainUI& ui) { act(ui); });
}

// ---- button handlers ----

MainUI::Covered MainUI::covered() const { return CoveredBy(*this, stageBean.get()); }

// Reached by a press and also from CountdownUI, which invokes this button's onClick when its count
// ends. WorkoutPlayer is optional; without it only the machine is started.
void MainUI::OnStart() {
  isReadyRun = true;
  isRuning = true;
  if (WorkoutPlayer::instance) WorkoutPlayer::instance->SetRunning(true);
  startMachine();
  requestBluetoothInfo();
}

// Mirrors OnStart: WorkoutPlayer is told first, then the machine.
void MainUI::OnPause() {
  isRuning = false;
  if (WorkoutPlayer::instance) WorkoutPlayer::instance->SetRunning(false);
  pauseMachine();
}

void MainUI::OnExit() {
  // The stop is sent before Quit, while the screen can still make host calls.
  stopMachine();
  fe::Application::Get().Quit();
}

// ---- ends of a workout ----

void MainUI::Checkout() { CheckoutFrom(*this); }

// Unlike Checkout, this passes on what covered() says of the distance or time done so far.
void MainUI::closeAndCheckout() { EndByHost(*this, covered()); }

// ---- host calls ----

void MainUI::requestUserInfo() { CallHost("requestUserInfo"); }
void MainUI::requestReceiveSceneInfo() { CallHost("requestReceiveSceneInfo"); }
void MainUI::requestBluetoothInfo() { CallHost("requestBluetoothInfo"); }
void MainUI::setIndulgeModel(const std::string& indulgeState) { CallHost("setIndulgeModel", indulgeState); }
void MainUI::showHostMainWindow() { CallHost("showMainActivity", "blue"); }
void MainUI::testFunc() { CallHost("testFunc", "CloseAndCheckout"); }

// Ties members to names given as text, including those inherited from MachineControls such as
// buttonStart and setSpeed. The strings stand apart from the C++ names, so renaming a member does
// not change the name it is registered under.
FE_REGISTER(MainUI) {
  t.Field("TextTime", &MainUI::TextTime)
      .Field("TextSpeed", &MainUI::TextSpeed)
      .Field("TextSlope", &MainUI::TextSlope)
      .Field("TextDistance", &MainUI::TextDistance)
      .Field("TextHeartRate", &MainUI::TextHeartRate)
      .Field("dialogExit", &MainUI::dialogExit)
      .Field("dialogExitRank", &MainUI::dialogExitRank)
      .Field("buttonExitRank", &MainUI::buttonExitRank)
      .Field("buttonBack", &MainUI::buttonBack)
      .Field("buttonPause", &MainUI::buttonPause)
      .Field("buttonStart", &MainUI::buttonStart)
      .Field("buttonExit", &MainUI::buttonExit)
      .Field("buttonClose", &MainUI::buttonClose)
      .Field("buttonTest", &MainUI::buttonTest)
      .Field("speedSetting", &MainUI::speedSetting)
      .Field("poDuSetting", &MainUI::poDuSetting)
      .Field("resistanceSetting", &MainUI::resistanceSetting)
      .Field("countdown", &MainUI::countdown)
      .Field("miniMap", &MainUI::miniMap)
      .Field("rankPage", &MainUI::rankPage)
      .Field("isReadyRun", &MainUI::isReadyRun)
      .Method("ShowUIByMachine", &MainUI::ShowUIByMachine)
      .Method("requestUserInfo", &MainUI::requestUserInfo)
      .Method("requestReceiveSceneInfo", &MainUI::requestReceiveSceneInfo)
      .Method("requestBluetoothInfo", &MainUI::requestBluetoothInfo)
      .Method("startMachine", &MainUI::startMachine)
      .Method("pauseMachine", &MainUI::pauseMachine)
      .Method("stopMachine", &MainUI::stopMachine)
      .Method("uploadScore", &MainUI::uploadScore)
      .Method("setSpeed", &MainUI::setSpeed)
      .Method("setSlope", &MainUI::setSlope)
      .Method("setResistance", &MainUI::setResistance)
      .Method("setIndulgeModel", &MainUI::setIndulgeModel)
      .Method("showHostMainWindow", &MainUI::showHostMainWindow)
      .Method("testFunc", &MainUI::testFunc)
      .Method("Checkout", &MainUI::Checkout)
      .Method("closeAndCheckout", &MainUI::closeAndCheckout);
}
