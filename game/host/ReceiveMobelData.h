#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/host/Records.h"
#include "game/host/RunnerTarget.h"
#include "game/host/WorkoutScreen.h"
#include "game/state/StaticState.h"

// The game's entry point for the host: nine operations, each taking one
// text, reached by name through the engine's message delivery. It decodes the
// host's records, stores them in PlayerData and forwards them to the workout
// screen and the runner. A message that does not decode is dropped with one
// log line naming the operation, and nothing changes.
class ReceiveMobelData : public fe::Component {
 public:
  // The build index the loading scene loads next; survives scene changes.
  static int jumpToIndex;
  fe::Ref<WorkoutScreen> mainUI;
  // The player's runner. Set in scenes that have one; while it is absent the
  // user-info and scene-info messages are ignored whole.
  fe::Ref<RunnerTarget> characterControl;
  // Fired after each scene-info and control message; subscribers read the
  // new record from PlayerData. Emptied when the receiver is destroyed.
  static StaticEvent<> actReceiveSceneInfo;
  static StaticEvent<> actReceiveControl;

  void ReceiveData(const std::string& str);
  void ReceiveUserInfo(const std::string& str);
  void ReceiveSceneInfo(const std::string& str);
  void ReceiveControl(const std::string& str);
  void LoadSceneByIndex(const std::string& index);
  void CloseAndCheckout(const std::string& str);
  void PauseMachine(const std::string& str);
  // A structured workout: the text is a .zwo file's XML. It replaces the one
  // held; one that does not read is dropped with the reason.
  void ReceiveWorkout(const std::string& str);
  // The cues' loudness, 0-100.
  void SetVolume(const std::string& str);

  void Start() override;
  void OnDestroy() override;

 private:
  // Decodes `str` as T, or logs one line naming `operation` and returns null.
  template <class T>
  std::shared_ptr<T> Decode(std::string_view operation, const std::string& str) const;

  // Forwards to the runners and the mini map, which come with the course
  // and are reached through RunnerTarget and WorkoutScreen; these are the
  // single places that call them.
  bool freeRunnerTakesSpeed(float kmh);
  void runnerSetSpeed(float kmh);
  void runnerSetUserData(const std::shared_ptr<UserData>& user);
  void miniMapUpDate();
  // Hands an applied reading to the workout log, with what the workout is.
  void keepReading(const StageBean& reading);
  // CloseAndCheckout and PauseMachine: the screen's checkout, or without a
  // screen just stop the machine and quit.
  void endWorkout(const char* operation);
};
