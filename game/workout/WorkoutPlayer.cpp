/*
 * Runs a structured workout or the heart-rate mode from Update, once per frame. A frame first
 * takes in a new reading from PlayerData, then decides whether the clock runs, advances the
 * workout or the heart-rate control, sends the resulting orders through CallHost, and refreshes
 * the panel last. adoptPlan must have built driver_ before play or summarise may run, since both
 * dereference it. finished_ stops further orders from the workout and keeps its summary on the
 * panel.
 */
#include "game/workout/WorkoutPlayer.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "game/host/HostCalls.h"
#include "game/host/MachineCapabilities.h"
#include "game/host/PlayerData.h"
#include "game/training/TrainingSettings.h"
#include "game/workout/ReadingFormat.h"
#include "game/workout/ScreenShow.h"
#include "game/workout/WorkoutStrip.h"

StaticRef<WorkoutPlayer> WorkoutPlayer::instance{"WorkoutPlayer::instance"};

namespace {

using screen::SetShown;
using screen::SetText;

const char* StepName(WorkoutStep::Kind k) {
  switch (k) {
    case WorkoutStep::Kind::Warmup:
      return "热身";
    case WorkoutStep::Kind::Cooldown:
      return "放松";
    case WorkoutStep::Kind::Ramp:
      return "渐变";
    case WorkoutStep::Kind::SteadyState:
      return "稳定";
    case WorkoutStep::Kind::Interval:
      return "间歇";
    case WorkoutStep::Kind::FreeRide:
      return "自由";
    case WorkoutStep::Kind::MaxEffort:
      return "全力";
  }
  return "";
}

// Rounds up, so a countdown shows 00:00 only when the time is really used up: 59.2 s gives
// "01:00". The tiny subtraction keeps float noise just above a whole second from adding one.
// Minutes are not split into hours, so 3725 s gives "62:05".
std::string Clock(double seconds) {
  const int s = static_cast<int>(std::ceil(std::max(0.0, seconds) - 1e-6));
  return fmt::format("{:02}:{:02}", s / 60, s % 60);
}

bool OnResistanceMachine() { return PlayerData::MachineType() == "2"; }

// Read once per adopted plan, so later changes to the threshold or speed settings do not reach a
// workout already playing. On a resistance machine, power orders are preferred when the host takes
// them.
DriveSetup SetupForMachine() {
  DriveSetup d;
  if (OnResistanceMachine())
    d.drive =
        MachineCapabilities::HostTakesTargetPower() ? DriveSetup::Drive::TargetPower : DriveSetup::Drive::Resistance;
  else
    d.drive = DriveSetup::Drive::Speed;
  d.ftp = TrainingSettings::ftp.value_or(TrainingSettings::kDefaultFtp);
  d.thresholdSpeed = TrainingSettings::ThresholdSpeed();
  d.maxSpeed = TrainingSettings::maxSpeed;
  return d;
}

// The reading's value in the unit the driver's orders use; none when the
// machine does not report it.
std::optional<double> Measured(const StageBean& r, DriveSetup::Drive drive) {
  switch (drive) {
    case DriveSetup::Drive::Speed:
      return r.speed;
    case DriveSetup::Drive::Resistance:
      if (auto v = ParseInt(r.resistance)) return *v;
      return std::nullopt;
    case DriveSetup::Drive::TargetPower:
      break;  // readings carry no power
  }
  return std::nullopt;
}

}  // namespace

void WorkoutPlayer::Awake() { instance = this; }

void WorkoutPlayer::OnDestroy() {
  // Clears the reference only if it still points here; another player that woke in the meantime
  // stays registered.
  if (instance == this) instance.reset();
}

// After the first call, even a pause, running() follows the screen alone and no longer looks at
// the machine's time.
void WorkoutPlayer::SetRunning(bool running) {
  if (running) adoptPlan();
  screenStarted_ = true;
  screenRunning_ = running;
}

// sinceTimeMoved_ starts at the limit itself, so before any reading shows moving time the answer
// is false.
bool WorkoutPlayer::running() const { return screenStarted_ ? screenRunning_ : sinceTimeMoved_ < kMachineQuiet; }

void WorkoutPlayer::adoptPlan() {
  // Start after a pause comes through here too; keeping the driver for an unchanged plan lets the
  // workout go on where it stopped.
  if (driver_ && plan_ == TrainingSettings::plan) return;
  plan_ = TrainingSettings::plan;
  finished_ = false;
  driver_.reset();
  if (!plan_) return;
  const DriveSetup setup = SetupForMachine();
  const bool bikePlan = plan_->sport == WorkoutPlan::Sport::Bike;
  // True for a bike plan on a speed-driven machine or a run plan on a resistance machine; the
  // mismatch is only logged.
  if (bikePlan == (setup.drive == DriveSetup::Drive::Speed))
    fe::log::Fromf(*this, "workout \"{}\" is a {} workout on a {}; its targets are taken as they are", plan_->name,
                   bikePlan ? "bike" : "run", OnResistanceMachine() ? "resistance machine" : "treadmill");
  if (setup.drive != DriveSetup::Drive::Speed && !TrainingSettings::ftp)
    fe::log::Fromf(*this, "no ftp given; the workout's power is of {} W", TrainingSettings::kDefaultFtp);
  driver_ = std::make_unique<WorkoutDriver>(plan_, setup);
  if (strip) strip->Show(*driver_);
  fe::log::Fromf(*this, "workout \"{}\" starts: {} steps, {} s", plan_->name, plan_->steps.size(),
                 plan_->TotalDuration());
}

void WorkoutPlayer::Finish() {
  // Repeated checkouts, or one after the workout ended by itself, must not write the summary
  // again.
  if (!driver_ || finished_) return;
  finished_ = true;
  summarise();
}

void WorkoutPlayer::Update() {
  const double dt = fe::Time::deltaTime();
  sinceTimeMoved_ += dt;
  const StageBean* fresh = nullptr;
  // Readings are told apart by pointer, so each object is handled in one frame only; fresh stays
  // null in the others.
  if (PlayerData::stageBean && PlayerData::stageBean != seen_) {
    seen_ = PlayerData::stageBean;
    fresh = seen_.get();
    const auto t = ParseInt(fresh->elapsedTime);
    // Only a rising time counts as moving. If the machine goes from 300 back to 0, that reading
    // does not count, but it becomes the new base, so the following 1 does.
    if (t && *t > lastElapsed_.value_or(0)) sinceTimeMoved_ = 0;
    if (t) lastElapsed_ = t;
    sayKilometres(*fresh);
  }
  const bool runs = running();
  // A workout the host sends while the clock runs replaces the one playing.
  if (runs && plan_ != TrainingSettings::plan) adoptPlan();
  if (runs && driver_ && !finished_) play(dt);
  holdHeartRate(dt, fresh);
  show();
}

void WorkoutPlayer::play(double dt) {
  // The last reading is measured again in every frame until a newer one comes, each time with that
  // frame's dt. Under power control there is no measured value, so nothing is passed on.
  if (seen_)
    if (auto v = Measured(*seen_, driver_->setup().drive)) driver_->Measure(*v, dt);
  const auto due = driver_->Advance(dt);
  for (const auto& o : due.orders) CallHost(o.method, o.arg);
  for (int i = 0; i < due.beeps; ++i) fe::PlayCue("step_beep");
  if (due.finished) {
    fe::PlayCue("finish");
    finished_ = true;
    summarise();
  }
}

void WorkoutPlayer::holdHeartRate(double dt, const StageBean* fresh) {
  // A workout sets the speed itself; the mode is for runs without one.
  const bool wanted = TrainingSettings::hrTarget && !OnResistanceMachine() && !TrainingSettings::plan;
  if (!wanted) {
    heartRate_.reset();
    return;
  }
  // A changed target starts a new control; the speed limit is also read only at this point.
  if (!heartRate_ || heartRate_->target() != *TrainingSettings::hrTarget) {
    heartRate_.emplace(*TrainingSettings::hrTarget, TrainingSettings::maxSpeed);
    fe::log::Fromf(*this, "heart-rate mode: holding {} bpm", *TrainingSettings::hrTarget);
  }
  if (!running()) return;
  std::optional<int> bpm;
  // The heart rate is passed on only in the frame its reading arrives, so an old value is not
  // mistaken for a new beat count.
  if (fresh) bpm = ParseInt(fresh->heartRate);
  const double speed = seen_ ? seen_->speed : 0;
  if (auto to = heartRate_->Advance(dt, bpm, speed)) CallHost("setSpeed", fmt::format("{:.1f}", *to));
  // Logs only when the state flips, not in each frame without a heart rate.
  if (heartRate_->lost() != lostSaid_) {
    lostSaid_ = heartRate_->lost();
    fe::log::From(*this, lostSaid_ ? "heart-rate mode: no heart rate for 10 s; the speed is left as it is"
                                   : "heart-rate mode: the heart rate is back; adjusting again");
  }
}

// Runs for each new reading whether or not a workout plays; both distance and time must parse, or
// the reading is left out of the splits.
void WorkoutPlayer::sayKilometres(const StageBean& r) {
  const auto d = ParseInt(r.distance);
  const auto t = ParseInt(r.elapsedTime);
  if (!d || !t) return;
  if (auto split = splits_.Feed(*d, *t)) {
    fe::PlayCue("km_chime");
    const Speech s = SplitSpeech(split->km, split->seconds);
    fe::PlayCue("split", s.clips, s.text);
  }
}

void WorkoutPlayer::show() {
  const bool workout = driver_ != nullptr;
  SetShown(panel, workout || heartRate_.has_value());
  if (heartRate_) {
    const std::string hr = seen_ && !TextOf(seen_->heartRate).empty() ? TextOf(seen_->heartRate) : "--";
    SetText(textHeartRate, heartRate_->lost() ? "未检测到心率，已停止调速"
                                              : fmt::format("心率目标 {} 次/分 · 当前 {}", heartRate_->target(), hr));
  } else {
    SetText(textHeartRate, "");
  }
  // With the heart-rate mode on, the step labels are blanked so no text of an earlier workout
  // remains. With neither on, the panel is hidden and its labels can stay as they are.
  if (!workout) {
    if (heartRate_) {
      SetText(textStep, "心率模式");
      SetText(textLeft, "");
      SetText(textCadence, "");
      SetText(textNext, "");
      SetText(textMessage, "");
    }
    return;
  }
  const WorkoutDriver& d = *driver_;
  if (strip) strip->Mark(d.elapsed());
  // This runs after play in the same frame, so without the return the step texts would overwrite
  // the summary just written.
  if (finished_) return;  // the summary stays
  const int i = d.step();
  const auto& steps = d.plan().steps;
  const WorkoutStep& s = steps[i];
  std::string place = fmt::format("第{}/{}段 {}", i + 1, steps.size(), StepName(s.kind));
  if (s.repeats > 0) place += fmt::format(" {}/{}", s.repeat, s.repeats);
  SetText(textStep, place + "  目标 " + d.TargetText(i));
  SetText(textLeft, "剩余 " + Clock(d.TimeLeftInStep()));
  SetText(textCadence, s.cadence ? fmt::format("踏频 {}", *s.cadence) : std::string());
  // i counts from 0: with 7 steps, i = 6 has no successor and shows the last-step text instead of
  // reading past the end.
  SetText(textNext, i + 1 < static_cast<int>(steps.size())
                        ? fmt::format("下一段 {} {}", StepName(steps[i + 1].kind), d.TargetText(i + 1))
                        : std::string("最后一段"));
  const WorkoutText* m = d.Message();
  SetText(textMessage, m ? m->message : std::string());
}

void WorkoutPlayer::summarise() {
  const WorkoutDriver& d = *driver_;
  std::string lines;
  std::string log;
  for (size_t i = 0; i < d.tally().size(); ++i) {
    const auto& t = d.tally()[i];
    // Steps without a target at their start are left out, but the others keep their own numbers,
    // so the list may jump from 1 to 3.
    if (!d.TargetOf(static_cast<int>(i), 0)) continue;
    // A step that was never timed gives 0% instead of dividing by zero; 45 s within target out of
    // 60 s gives 75%.
    const int pct = t.timed > 0 ? static_cast<int>(std::lround(100.0 * t.within / t.timed)) : 0;
    lines += fmt::format("第{}段 {} {}%\n", i + 1, Clock(t.within), pct);
    log += fmt::format(" {}:{}/{}s", i + 1, static_cast<int>(t.within), static_cast<int>(t.timed));
  }
  fe::log::Fromf(*this, "workout \"{}\" ended at {} s; time within 5% of each target:{}", d.plan().name,
                 static_cast<int>(d.elapsed()), log.empty() ? " none measured" : log);
  SetText(textStep, "训练完成 · 目标±5%内时间");
  SetText(textLeft, "");
  SetText(textCadence, "");
  SetText(textNext, "");
  SetText(textMessage, lines);
}

FE_REGISTER(WorkoutPlayer) {
  t.Field("panel", &WorkoutPlayer::panel)
      .Field("textStep", &WorkoutPlayer::textStep)
      .Field("textLeft", &WorkoutPlayer::textLeft)
      .Field("textCadence", &WorkoutPlayer::textCadence)
      .Field("textNext", &WorkoutPlayer::textNext)
      .Field("textMessage", &WorkoutPlayer::textMessage)
      .Field("textHeartRate", &WorkoutPlayer::textHeartRate)
      .Field("strip", &WorkoutPlayer::strip);
}
