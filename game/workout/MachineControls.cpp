#include "game/workout/MachineControls.h"

#include <cmath>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/host/HostCalls.h"
#include "game/host/MachineType.h"
#include "game/host/PlayerData.h"
#include "game/workout/ReadingFormat.h"
#include "game/workout/ScreenShow.h"

namespace {

using screen::SetShown;
using screen::SetText;

template <class T>
fe::Ref<T> ChildComponent(const fe::Component& screen, fe::SceneObject* root, const char* path) {
  fe::SceneObject* child = root->Find(path);
  T* c = child ? child->GetComponent<T>() : nullptr;
  if (!c)
    fe::log::Fromf(screen, "setting panel {} has no {} with a {}", root->path(), path, fe::TypeInfo::Of<T>().name);
  return fe::Ref<T>(c);
}

// The stepped value is computed in 64 bits so that a reading at the edge of
// the 32-bit range is sent as the true sum, not a wrapped one.
std::optional<std::string> Stepped(const OptText& held, int delta) {
  const auto n = ParseInt(held);
  if (!n) return std::nullopt;
  return std::to_string(static_cast<long long>(*n) + delta);
}

}  // namespace

MachineControls::SettingPanel::SettingPanel(const fe::Component& screen, fe::SceneObject* root) : go(root) {
  if (!root) {
    fe::log::From(screen, "a setting panel has no root object");
    return;
  }
  buttonUP = ChildComponent<fe::Button>(screen, root, "Add");
  buttonDown = ChildComponent<fe::Button>(screen, root, "Cut");
  textValue = ChildComponent<fe::Text>(screen, root, "BG/TextValue");
}

void MachineControls::FindPanels(const fe::Component& screen) {
  SpeedSettingPanel = SettingPanel(screen, speedSetting.get());
  poDuSettingPanel = SettingPanel(screen, poDuSetting.get());
  resistancePanel = SettingPanel(screen, resistanceSetting.get());
}

void MachineControls::ShowPanelValues(const StageBean& r) const {
  SetText(SpeedSettingPanel.textValue, FormatOneDecimal(r.speed));
  SetText(poDuSettingPanel.textValue, TextOf(r.slop));
  SetText(resistancePanel.textValue, TextOf(r.resistance));
}

void MachineControls::ShowPanelsFor(const std::string& type) {
  const Machine machine = MachineNamed(type);
  if (machine == Machine::Other) return;
  const bool speedAndSlope = machine == Machine::Treadmill;
  SetShown(speedSetting, speedAndSlope);
  SetShown(poDuSetting, speedAndSlope);
  SetShown(resistanceSetting, !speedAndSlope);
}

void MachineControls::ShowStartOrPause(bool running, bool readyRun, const StageBean* held) {
  // Later rules override earlier ones; the buttons change once, at the end,
  // so they do not flicker on and off within a frame.
  bool showStart = !running;
  bool showPause = running;
  if (readyRun) {
    showStart = true;
    showPause = false;
  }
  // A running machine that reports speed 0 (stopped on the machine itself)
  // offers the start button again, on every frame until a reading moves the
  // belt: shown on one frame in ten, as first written, the buttons blinked.
  if (held && held->speed == 0) {
    showStart = true;
    showPause = false;
  }
  if (OnMachine(Machine::Resistance)) {
    showStart = fe::SceneManager::Get().activeSceneName().find("Free") != std::string::npos;
    showPause = false;
  }
  SetShown(buttonStart, showStart);
  SetShown(buttonPause, showPause);
}

void MachineControls::StepSpeed(const fe::Component& screen, float delta) {
  const float v = (PlayerData::stageBean ? PlayerData::stageBean->speed : 0.f) + delta;
  if (!std::isfinite(v)) {
    fe::log::From(screen, "the held speed is not a finite number; no new speed sent");
    return;
  }
  setSpeed(FormatPlain(v));
}

void MachineControls::StepSlope(int delta) {
  if (!PlayerData::stageBean) return;
  if (auto v = Stepped(PlayerData::stageBean->slop, delta)) setSlope(*v);
}

void MachineControls::StepResistance(int delta) {
  if (!PlayerData::stageBean) return;
  if (auto v = Stepped(PlayerData::stageBean->resistance, delta)) setResistance(*v);
}

void MachineControls::startMachine() { CallHost("startMachine"); }
void MachineControls::pauseMachine() { CallHost("pauseMachine"); }
void MachineControls::stopMachine() { CallHost("stopMachine"); }
void MachineControls::setSpeed(const std::string& speed) { CallHost("setSpeed", speed); }
void MachineControls::setSlope(const std::string& slope) { CallHost("setSlope", slope); }
void MachineControls::setResistance(const std::string& resistance) { CallHost("setResistance", resistance); }
