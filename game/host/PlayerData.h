#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "game/host/Records.h"
#include "game/state/StaticState.h"

// Process-wide shared state of a workout. Records are shared by reference:
// the receiver stores the decoded record itself and readers that keep one
// hold the same object.
struct PlayerData {
  enum class GameMode : int { OldLoopMode = 0, InfiniteLoopMode = 1 };

  static StaticEvent<> backToMainApp;
  static StaticEvent<bool> allRobotRun;
  static std::shared_ptr<UserData> userData;
  static std::shared_ptr<StageBean> stageBean;
  static std::shared_ptr<ControlData> controlData;
  static std::shared_ptr<SceneInfo> sceneInfo;
  static GameMode gameMode;
  static bool isIndulgeModel;
  // The player's place in the race as the standing last worked it out; 0
  // before any (a course without a standing).
  static int racePlace;

  // Sets InfiniteLoopMode when the active scene's name contains one of the
  // endless-mode markers; otherwise leaves the mode as it was.
  static void InitGameMode();
  // The mode a scene of that name runs in: InfiniteLoopMode when the name
  // holds a marker, else OldLoopMode. Set as each scene activates, so a
  // course after an endless scene runs as a course.
  static void SettleGameMode(const std::string& sceneName);

  // The user's machine type as each reader tests it ("1", "2", ...); empty
  // when no user record or type is held.
  static const std::string& MachineType();

  // Back to the values at process start. Registered with the game's other
  // statics, so ResetGameState (game/GameState.h) calls it.
  static void Reset();
};
