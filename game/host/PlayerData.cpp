/*
 * Holds the host's records, the game mode and two events as statics shared by the whole game. The
 * records start as default objects, not null. The mode follows from markers in scene names, and
 * Reset puts the starting values back and clears both events.
 */
#include "game/host/PlayerData.h"

#include <string_view>

#include "engine/scene/SceneManager.h"

namespace {
// Builds a new record each time, so edits to an earlier user do not survive Reset.
std::shared_ptr<UserData> InitialUser() {
  auto u = std::make_shared<UserData>();
  u->userName = "小明";
  u->sex = "1";
  u->machineTypeIndex = "1";
  return u;
}
}  // namespace

StaticEvent<> PlayerData::backToMainApp{"PlayerData::backToMainApp"};
StaticEvent<bool> PlayerData::allRobotRun{"PlayerData::allRobotRun"};
std::shared_ptr<UserData> PlayerData::userData = InitialUser();
std::shared_ptr<StageBean> PlayerData::stageBean = std::make_shared<StageBean>();
std::shared_ptr<ControlData> PlayerData::controlData = std::make_shared<ControlData>();
std::shared_ptr<SceneInfo> PlayerData::sceneInfo = std::make_shared<SceneInfo>();
PlayerData::GameMode PlayerData::gameMode = PlayerData::GameMode::OldLoopMode;
bool PlayerData::isIndulgeModel = false;
int PlayerData::racePlace = 0;

namespace {
const StaticReset kPlayerDataReset{"PlayerData", &PlayerData::Reset};
}  // namespace

const std::string& PlayerData::MachineType() {
  // Static because the function returns a reference, which must outlive the call when no user is
  // held.
  static const std::string none;
  return userData ? TextOf(userData->machineTypeIndex) : none;
}

namespace {
bool HoldsEndlessMarker(const std::string& name) {
  static constexpr std::string_view kEndlessMarkers[] = {"S7", "S8", "S9", "S10", "S11", "S12", "S13"};
  // Matches anywhere in the name: "S10_night" counts, and so would "S70", through "S7".
  for (std::string_view marker : kEndlessMarkers)
    if (name.find(marker) != std::string::npos) return true;
  return false;
}
}  // namespace

void PlayerData::InitGameMode() {
  // Only switches to the endless mode; without a marker the current mode stays, whereas
  // SettleGameMode sets it either way.
  if (HoldsEndlessMarker(fe::SceneManager::Get().activeSceneName())) gameMode = GameMode::InfiniteLoopMode;
}

void PlayerData::SettleGameMode(const std::string& sceneName) {
  gameMode = HoldsEndlessMarker(sceneName) ? GameMode::InfiniteLoopMode : GameMode::OldLoopMode;
}

void PlayerData::Reset() {
  backToMainApp.Clear();
  allRobotRun.Clear();
  userData = InitialUser();
  stageBean = std::make_shared<StageBean>();
  controlData = std::make_shared<ControlData>();
  sceneInfo = std::make_shared<SceneInfo>();
  gameMode = GameMode::OldLoopMode;
  isIndulgeModel = false;
  racePlace = 0;
}
