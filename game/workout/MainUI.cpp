#include "game/workout/MainUI.h"

#include <cmath>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/host/HostCalls.h"
#include "game/host/PlayerData.h"
#include "game/host/WaitFunc.h"
#include "game/workout/CourseMap.h"
#include "game/workout/PowerUpScreen.h"
#include "game/workout/RankPage.h"
#include "game/workout/ReadingFormat.h"
#include "game/workout/ScreenShow.h"

fe::Ref<MainUI> MainUI::_this;

namespace {

using screen::SetShown;
using screen::SetText;

// Below this many whole metres a workout is too short to upload.
constexpr int kUploadDistance = 500;

template <class T>
fe::Ref<T> ChildComponent(const MainUI& screen, fe::SceneObject* root, const char* path) {
  fe::SceneObject* child = root->Find(path);
  T* c = child ? child->GetComponent<T>() : nullptr;
  if (!c)
    fe::log::Fromf(screen, "setting panel {} has no {} with a {}", root->path(), path, fe::TypeInfo::Of<T>().name);
  return fe::Ref<T>(c);
}

bool IsOldLoop() { return PlayerData::gameMode == PlayerData::GameMode::OldLoopMode; }

void QuitGame() { fe::Application::Get().Quit(); }

// The stepped value is computed in 64 bits so that a reading at the edge of
// the 32-bit range is sent as the true sum, not a wrapped one.
std::optional<std::string> Stepped(const OptText& held, int delta) {
  const auto n = ParseInt(held);
  if (!n) return std::nullopt;
  return std::to_string(static_cast<long long>(*n) + delta);
}

}  // namespace

MainUI::SettingPanel::SettingPanel(const MainUI& screen, fe::SceneObject* root) : go(root) {
  if (!root) {
    fe::log::From(screen, "a setting panel has no root object");
    return;
  }
  buttonUP = ChildComponent<fe::Button>(screen, root, "Add");
  buttonDown = ChildComponent<fe::Button>(screen, root, "Cut");
  textValue = ChildComponent<fe::Text>(screen, root, "BG/TextValue");
}

// ---- display ----

bool MainUI::SetData(std::shared_ptr<StageBean> reading) {
  stageBean = std::move(reading);
  if (!stageBean) return false;
  const StageBean& r = *stageBean;
  const auto t = ParseInt(r.elapsedTime);
  if (!t) return false;
  const std::string timeText = FormatElapsed(*t);
  SetText(TextTime, timeText);
  SetText(TextSpeed, "速度：" + FormatOneDecimal(r.speed) + "km/h");
  SetText(TextSlope, "燃脂：" + TextOf(r.expendedEnergy) + "卡");
  SetText(TextDistance, "路程：" + TextOf(r.distance) + "m");
  SetText(TextHeartRate, "心率：" + (TextOf(r.heartRate).empty() ? std::string("--") : TextOf(r.heartRate) + "次/分"));
  SetText(SpeedSettingPanel.textValue, FormatOneDecimal(r.speed));
  SetText(poDuSettingPanel.textValue, TextOf(r.slop));
  SetText(resistancePanel.textValue, TextOf(r.resistance));
  if (!IsOldLoop() && PowerUpScreen::instance) PowerUpScreen::instance->ShowReading(r, timeText);
  return true;
}

void MainUI::ShowUIByMachine() {
  if (!IsOldLoop()) return;
  const std::string& type = PlayerData::MachineType();
  if (type != "1" && type != "2") return;
  const bool speedAndSlope = type == "1";
  SetShown(speedSetting, speedAndSlope);
  SetShown(poDuSetting, speedAndSlope);
  SetShown(resistanceSetting, !speedAndSlope);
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
    if (covered() != Covered::Enough) SetShown(dialogExit, true);
  }
  // Outside the course mode the scene owns the start and pause buttons.
  if (!IsOldLoop()) return;
  // Later rules override earlier ones; the buttons change once, at the end,
  // so they do not flicker on and off within a frame.
  bool showStart = !isRuning;
  bool showPause = isRuning;
  if (isReadyRun) {
    showStart = true;
    showPause = false;
  }
  // A running machine that reports speed 0 (stopped on the machine itself)
  // offers the start button again, on every frame until a reading moves the
  // belt: shown on one frame in ten, as first written, the buttons blinked.
  if (stageBean && stageBean->speed == 0) {
    showStart = true;
    showPause = false;
  }
  if (PlayerData::MachineType() == "2") {
    showStart = fe::SceneManager::Get().activeSceneName().find("Free") != std::string::npos;
    showPause = false;
  }
  SetShown(buttonStart, showStart);
  SetShown(buttonPause, showPause);
}

// ---- first frame and wiring ----

void MainUI::Awake() { _this = this; }

void MainUI::OnDestroy() {
  if (_this == this) _this.reset();
}

void MainUI::Start() {
  PlayerData::stageBean = std::make_shared<StageBean>();
  SpeedSettingPanel = SettingPanel(*this, speedSetting.get());
  poDuSettingPanel = SettingPanel(*this, poDuSetting.get());
  resistancePanel = SettingPanel(*this, resistanceSetting.get());
  fe::Application::Get().targetFrameRate = -1;

  PlayerData::backToMainApp.Clear();
  // Only engine objects are touched: the handler may run after this screen is gone.
  PlayerData::backToMainApp.Add([] {
    fe::Application::Get().targetFrameRate = 1;
    if (fe::Camera* cam = fe::Camera::main())
      if (auto* audio = cam->GetComponent<fe::AudioSource>()) audio->Pause();
  });

  Wire(buttonBack, [](MainUI& ui) { ui.OnBack(); });
  if (IsOldLoop()) SetShown(buttonBack, true);
  Wire(buttonStart, [](MainUI& ui) { ui.OnStart(); });
  Wire(buttonPause, [](MainUI& ui) { ui.OnPause(); });
  requestUserInfo();
  Wire(buttonClose, [](MainUI& ui) { SetShown(ui.dialogExit, false); });
  Wire(buttonExit, [](MainUI& ui) { ui.OnExit(); });
  Wire(buttonExitRank, [](MainUI& ui) { ui.Checkout(); });
  Wire(buttonTest, [](MainUI& ui) { ui.testFunc(); });
  Wire(SpeedSettingPanel.buttonUP, [](MainUI& ui) { ui.StepSpeed(1.0f); });
  Wire(SpeedSettingPanel.buttonDown, [](MainUI& ui) { ui.StepSpeed(-1.0f); });
  Wire(poDuSettingPanel.buttonUP, [](MainUI& ui) { ui.StepSlope(1); });
  Wire(poDuSettingPanel.buttonDown, [](MainUI& ui) { ui.StepSlope(-1); });
  Wire(resistancePanel.buttonUP, [](MainUI& ui) { ui.StepResistance(10); });
  Wire(resistancePanel.buttonDown, [](MainUI& ui) { ui.StepResistance(-10); });
}

void MainUI::Wire(const fe::Ref<fe::Button>& button, std::function<void(MainUI&)> act) {
  if (!button) return;
  button->onClick.Add([self = fe::Ref<MainUI>(this), act = std::move(act)] {
    if (self) act(*self);
  });
}

// ---- button handlers ----

// A distance that does not parse never earns an upload, but it must not trap
// the user or ignore the host's order to end: it counts as a short workout.
MainUI::Covered MainUI::covered() const {
  if (!stageBean) return Covered::NoReading;
  const auto d = ParseInt(stageBean->distance);
  if (!d) {
    fe::log::Fromf(*this, "distance \"{}\" unreadable; counted as under 500 m", TextOf(stageBean->distance));
    return Covered::Unreadable;
  }
  return *d >= kUploadDistance ? Covered::Enough : Covered::Short;
}

void MainUI::OnBack() {
  switch (covered()) {
    case Covered::Enough:
      Checkout();
      break;
    case Covered::NoReading:
    case Covered::Short:
    case Covered::Unreadable:
      SetShown(dialogExit, true);
      break;
  }
}

void MainUI::OnStart() {
  isReadyRun = true;
  isRuning = true;
  startMachine();
  requestBluetoothInfo();
}

void MainUI::OnPause() {
  isRuning = false;
  pauseMachine();
}

void MainUI::OnExit() {
  stopMachine();
  QuitGame();
}

void MainUI::StepSpeed(float delta) {
  const float v = (PlayerData::stageBean ? PlayerData::stageBean->speed : 0.f) + delta;
  if (!std::isfinite(v)) {
    fe::log::From(*this, "the held speed is not a finite number; no new speed sent");
    return;
  }
  setSpeed(FormatPlain(v));
}

void MainUI::StepSlope(int delta) {
  if (!PlayerData::stageBean) return;
  if (auto v = Stepped(PlayerData::stageBean->slop, delta)) setSlope(*v);
}

void MainUI::StepResistance(int delta) {
  if (!PlayerData::stageBean) return;
  if (auto v = Stepped(PlayerData::stageBean->resistance, delta)) setResistance(*v);
}

// ---- ends of a workout ----

void MainUI::StopAndQuitLater() {
  if (stopPending_) return;
  stopPending_ = true;
  WaitFunc::Wait(1.0f, [] {
    CallHost("stopMachine");
    QuitGame();
  });
}

void MainUI::UploadOnce() {
  if (scoreUploaded_) {
    fe::log::From(*this, "this workout's score went to the host already; no second upload");
    return;
  }
  scoreUploaded_ = true;
  uploadScore();
}

void MainUI::Checkout() {
  UploadOnce();
  StopAndQuitLater();
}

void MainUI::closeAndCheckout() {
  if (covered() == Covered::Enough) UploadOnce();
  StopAndQuitLater();
}

// ---- host calls ----

void MainUI::requestUserInfo() { CallHost("requestUserInfo"); }
void MainUI::requestReceiveSceneInfo() { CallHost("requestReceiveSceneInfo"); }
void MainUI::requestBluetoothInfo() { CallHost("requestBluetoothInfo"); }
void MainUI::startMachine() { CallHost("startMachine"); }
void MainUI::pauseMachine() { CallHost("pauseMachine"); }
void MainUI::stopMachine() { CallHost("stopMachine"); }
void MainUI::uploadScore() { CallHost("uploadScore"); }
void MainUI::setSpeed(const std::string& speed) { CallHost("setSpeed", speed); }
void MainUI::setSlope(const std::string& slope) { CallHost("setSlope", slope); }
void MainUI::setResistance(const std::string& resistance) { CallHost("setResistance", resistance); }
void MainUI::setIndulgeModel(const std::string& indulgeState) { CallHost("setIndulgeModel", indulgeState); }
void MainUI::showHostMainWindow() { CallHost("showMainActivity", "blue"); }
void MainUI::testFunc() { CallHost("testFunc", "CloseAndCheckout"); }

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
