/*
 * Carries out the host's orders, turning a message's text into a record, a number or a workout
 * plan and leaving the game's state alone when that fails. Decoded records are published in
 * PlayerData and then passed to the screen, the runner or the subscribers of two static events.
 * Live readings also go to the workout log, described by whatever user, scene info and plan are
 * held at that moment, so those messages need to arrive before the readings they describe. The two
 * ending orders ignore their text and share one path.
 */
#include "game/host/ReceiveMobelData.h"

#include <fmt/format.h>

#include "engine/audio/SoundCues.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "game/host/ExtString.h"
#include "game/host/FreeRunnerTarget.h"
#include "game/host/HostCalls.h"
#include "game/host/PlayerData.h"
#include "game/host/WorkoutLog.h"
#include "game/training/TrainingSettings.h"
#include "game/training/ZwoReader.h"

int ReceiveMobelData::jumpToIndex = 0;
StaticEvent<> ReceiveMobelData::actReceiveSceneInfo{"ReceiveMobelData::actReceiveSceneInfo"};
StaticEvent<> ReceiveMobelData::actReceiveControl{"ReceiveMobelData::actReceiveControl"};

namespace {
// Zero means no scene is waiting, so after a reset the loading scene has nothing to jump to.
const StaticReset kJumpIndexReset{"ReceiveMobelData::jumpToIndex", [] { ReceiveMobelData::jumpToIndex = 0; }};
}  // namespace

template <class T>
std::shared_ptr<T> ReceiveMobelData::Decode(std::string_view operation, const std::string& str) const {
  std::string error;
  auto record = ExtString::J2o<T>(str, error);
  if (!record) fe::log::Fromf(*this, "{}: message dropped: {}", operation, error);
  return record;
}

// SetData runs first because it can refuse the reading. Only an accepted one moves a runner,
// clears the ready flag, replaces the stored reading and reaches the log.
void ReceiveMobelData::ReceiveData(const std::string& str) {
  if (!mainUI) return;
  auto record = Decode<StageBean>("ReceiveData", str);
  if (!record) return;
  // SetData refuses a reading whose elapsedTime does not parse; then the
  // runner, the ready flag and the stored reading stay as they were.
  if (!mainUI->SetData(record)) {
    fe::log::From(*this, "ReceiveData: reading not applied: elapsedTime is absent or not a decimal integer");
    return;
  }
  // A free runner takes precedence: while one exists, the player's runner is not given the speed.
  if (!freeRunnerTakesSpeed(record->speed)) runnerSetSpeed(record->speed);
  mainUI->isReadyRun = false;
  PlayerData::stageBean = record;
  keepReading(*record);
}

void ReceiveMobelData::ReceiveUserInfo(const std::string& str) {
  if (!characterControl) return;
  auto record = Decode<UserData>("ReceiveUserInfo", str);
  if (!record) return;
  // An absent type and an empty one both become "1" before the record is shared, so the runner and
  // PlayerData's readers find a type. TakeUserInfo gets the raw text instead and does not see this
  // default.
  if (TextOf(record->machineTypeIndex).empty()) record->machineTypeIndex = "1";
  PlayerData::userData = record;
  TrainingSettings::TakeUserInfo(str, [](const std::string& line) { fe::log::Line(line); });
  runnerSetUserData(record);
  // Without a screen the user is still stored and handed to the runner; only the display updates
  // and the request for scene info are skipped.
  if (!mainUI) return;
  mainUI->ShowUIByMachine();
  miniMapUpDate();
  if (mainUI) mainUI->requestReceiveSceneInfo();
}

void ReceiveMobelData::ReceiveSceneInfo(const std::string& str) {
  if (!characterControl) return;
  auto record = Decode<SceneInfo>("ReceiveSceneInfo", str);
  if (!record) return;
  // Stored before the event fires, since subscribers take no argument and read the record from
  // PlayerData.
  PlayerData::sceneInfo = record;
  actReceiveSceneInfo.Invoke();
}

void ReceiveMobelData::ReceiveControl(const std::string& str) {
  if (!mainUI) return;
  auto record = Decode<ControlData>("ReceiveControl", str);
  if (!record) return;
  PlayerData::controlData = record;
  actReceiveControl.Invoke();
}

void ReceiveMobelData::LoadSceneByIndex(const std::string& index) {
  const auto parsed = ParseInt(index);
  if (!parsed) {
    fe::log::From(*this, "LoadSceneByIndex: message dropped: the scene index is not a decimal integer");
    return;
  }
  fe::SceneManager& scenes = fe::SceneManager::Get();
  // A request that would land nowhere leaves the host where its orders work.
  if (*parsed < 0 || *parsed >= scenes.sceneCountInBuild()) {
    fe::log::Fromf(*this, "LoadSceneByIndex: no scene at build index {} (the build has {}); staying in {}", *parsed,
                   scenes.sceneCountInBuild(), scenes.activeSceneName());
    return;
  }
  // Set before the load, because the loading scene reads it. With five scenes in the build, 0 to 4
  // get this far; 0 itself ends at the loading scene, with no further jump.
  jumpToIndex = *parsed;
  // The loading scene (build index 0) loads jumpToIndex when it is not 0.
  scenes.LoadScene(0);
}

void ReceiveMobelData::CloseAndCheckout(const std::string&) { endWorkout("CloseAndCheckout"); }

void ReceiveMobelData::PauseMachine(const std::string&) { endWorkout("PauseMachine"); }

// Needs neither screen nor runner, so a plan can be taken in any scene that has a receiver.
void ReceiveMobelData::ReceiveWorkout(const std::string& str) {
  std::string error;
  auto plan = ReadZwo(str, error);
  if (!plan) {
    fe::log::Fromf(*this, "ReceiveWorkout: workout refused: {}", error);
    return;
  }
  fe::log::Fromf(*this, "ReceiveWorkout: \"{}\", {} steps, {} s", plan->name, plan->steps.size(),
                 plan->TotalDuration());
  // The name has to be copied before the next line moves the plan's contents away. Storing a new
  // object, not editing the old one, leaves a plan that someone still holds unchanged.
  TrainingSettings::planName = plan->name.empty() ? "host workout" : plan->name;
  TrainingSettings::plan = std::make_shared<const WorkoutPlan>(std::move(*plan));
}

// ParseInt allows a sign and outer white space, so " +40 " sets 40, while "4.5", "101" and an
// empty text are dropped.
void ReceiveMobelData::SetVolume(const std::string& str) {
  const auto v = ParseInt(str);
  if (!v || *v < 0 || *v > 100) {
    fe::log::From(*this, "SetVolume: message dropped: the volume is not a whole number from 0 to 100");
    return;
  }
  fe::World::Get().sounds().setVolume(*v);
}

void ReceiveMobelData::endWorkout(const char* operation) {
  if (mainUI) {
    mainUI->closeAndCheckout();
    return;
  }
  // No workout here (the loading scene): nothing to upload, but the host's
  // order to end is still carried out.
  fe::log::Fromf(*this, "{}: no workout screen here; stopping the machine and quitting", operation);
  // The stop order goes out before quitting, while the game is still running to send it.
  CallHost("stopMachine");
  fe::Application::Get().Quit();
}

// The probe is only logged, as {"command":"turnLeft"}; it is neither stored in PlayerData nor
// announced to subscribers.
void ReceiveMobelData::Start() {
  fe::Application::Get().sleepTimeout = fe::Application::kNeverSleep;
  ControlData probe;
  probe.command = "turnLeft";
  fe::log::From(*this, ExtString::O2j(probe));
}

void ReceiveMobelData::OnDestroy() {
  // Ends the logged workout with the scene, so the next reading starts a new one. Get returns null
  // when no log has been set.
  if (WorkoutLog* log = WorkoutLog::Get()) log->Closed();
  // Every handler goes with its owner anyway; the lists are emptied whole on
  // purpose, as the game has always done: the receiver leaves with its scene
  // and nothing it served may hear the next one's messages.
  actReceiveSceneInfo.Clear();
  actReceiveControl.Clear();
}

// The description is rebuilt for every reading, so it follows changes to the user, plan or scene
// info. Records not yet received leave their fields at the defaults.
void ReceiveMobelData::keepReading(const StageBean& reading) {
  WorkoutLog* log = WorkoutLog::Get();
  if (!log) return;
  WorkoutLog::Start start;
  start.scene = fe::SceneManager::Get().activeSceneName();
  start.machineType = PlayerData::MachineType();
  if (TrainingSettings::plan) start.structuredWorkout = TrainingSettings::planName;
  if (PlayerData::userData) start.userName = TextOf(PlayerData::userData->userName);
  if (const auto& info = PlayerData::sceneInfo) {
    start.hasFinish = info->endPoint;
    // A distance counts only with a finish: endPoint false and pointDistance 5000 gives 0, the
    // log's value for no target.
    start.targetDistance = info->endPoint ? info->pointDistance : 0;
  }
  log->Reading(start, reading);
}

// ---- forwards to the course's actors ----

StaticRef<FreeRunnerTarget> FreeRunnerTarget::instance{"FreeRunnerTarget::instance"};

// Returns whether a free runner exists, which tells ReceiveData if the player's runner should get
// the speed instead.
bool ReceiveMobelData::freeRunnerTakesSpeed(float kmh) {
  FreeRunnerTarget* runner = FreeRunnerTarget::instance.get();
  if (!runner) return false;
  runner->SetSpeed(kmh);
  return true;
}

void ReceiveMobelData::runnerSetSpeed(float kmh) {
  if (characterControl) characterControl->SetSpeed(kmh);
}

void ReceiveMobelData::runnerSetUserData(const std::shared_ptr<UserData>& user) {
  if (characterControl) characterControl->SetUserData(user);
}

void ReceiveMobelData::miniMapUpDate() {
  if (mainUI) mainUI->UpDateMiniMap();
}

// The host's messages find their methods by these strings, so renaming one cuts off that operation
// although the code still compiles.
FE_REGISTER(ReceiveMobelData) {
  t.Field("mainUI", &ReceiveMobelData::mainUI)
      .Field("characterControl", &ReceiveMobelData::characterControl)
      .Method("ReceiveData", &ReceiveMobelData::ReceiveData)
      .Method("ReceiveUserInfo", &ReceiveMobelData::ReceiveUserInfo)
      .Method("ReceiveSceneInfo", &ReceiveMobelData::ReceiveSceneInfo)
      .Method("ReceiveControl", &ReceiveMobelData::ReceiveControl)
      .Method("LoadSceneByIndex", &ReceiveMobelData::LoadSceneByIndex)
      .Method("CloseAndCheckout", &ReceiveMobelData::CloseAndCheckout)
      .Method("PauseMachine", &ReceiveMobelData::PauseMachine)
      .Method("ReceiveWorkout", &ReceiveMobelData::ReceiveWorkout)
      .Method("SetVolume", &ReceiveMobelData::SetVolume);
}
