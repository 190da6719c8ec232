#pragma once
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Widgets.h"
#include "game/host/Records.h"
#include "game/state/StaticState.h"
#include "game/training/HeartRateControl.h"
#include "game/training/SplitSpeech.h"
#include "game/training/WorkoutDriver.h"

class WorkoutStrip;

// Plays the held workout (TrainingSettings) on the machine while the
// workout screen runs, or holds the heart rate when a target is set and no
// workout plays; says each kilometre; shows the step panel. Its clock stands
// still while the screen is paused; where the screen's start is never
// pressed (a machine the user starts on the machine itself) it runs while
// the machine's readings say its time moves.
class WorkoutPlayer : public fe::Component {
 public:
  static StaticRef<WorkoutPlayer> instance;

  fe::Ref<fe::SceneObject> panel;  // shown while a workout or the heart-rate mode is on
  fe::Ref<fe::Text> textStep;      // "第2/7段 稳定" and the target
  fe::Ref<fe::Text> textLeft;      // time left in the step
  fe::Ref<fe::Text> textCadence;
  fe::Ref<fe::Text> textNext;
  fe::Ref<fe::Text> textMessage;    // the workout's messages, for their duration
  fe::Ref<fe::Text> textHeartRate;  // the heart-rate mode's state
  fe::Ref<WorkoutStrip> strip;

  // The workout screen's start and pause.
  void SetRunning(bool running);
  // The checkout: the workout ends where it is and its summary is shown.
  void Finish();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // For tests and the inspector.
  const WorkoutDriver* driver() const { return driver_.get(); }
  const HeartRateControl* heartRate() const { return heartRate_ ? &*heartRate_ : nullptr; }
  bool running() const;

 private:
  void adoptPlan();
  void play(double dt);
  void holdHeartRate(double dt, const StageBean* fresh);
  void sayKilometres(const StageBean& reading);
  void show();
  void summarise();

  // How long the machine may send no moving time before the clock stops.
  static constexpr double kMachineQuiet = 2.5;
  bool screenStarted_ = false;  // the screen's start was pressed once
  bool screenRunning_ = false;
  double sinceTimeMoved_ = kMachineQuiet;
  std::optional<int> lastElapsed_;
  bool finished_ = false;
  std::shared_ptr<const WorkoutPlan> plan_;
  std::unique_ptr<WorkoutDriver> driver_;
  std::optional<HeartRateControl> heartRate_;
  bool lostSaid_ = false;
  KmSplits splits_;
  std::shared_ptr<StageBean> seen_;  // the last reading looked at
};
