/*
 * The game's calls, defined by name on a host object, become commands submitted to control_, and
 * the callbacks from the link's thread update state_. From that state Advance posts one
 * ReceiveData message a second while a workout runs. mutex_ guards what the two threads share, so
 * both the call handlers and the callbacks take it before touching the flags. Start must succeed
 * before any command can pass, because linkUp_ turns true only through LinkChanged, and Stop waits
 * for pending commands before it ends the link.
 */
#include "app/ftms/FtmsHost.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/TextNumber.h"
#include "app/WorkoutSummary.h"
#include "engine/core/Log.h"
#include "game/host/HostCalls.h"

namespace fitgame::ftms {
namespace {

using ojson = nlohmann::ordered_json;

// Cuts spaces and tabs only. The npos check comes first because substr(npos) would throw on a
// blank string. For "  5.5 " the first kept index is 2 and the last 4, so 3 characters from index
// 2 are returned.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

// The link comes last because it is given references to this object and to control_. No callback
// can arrive yet, since the link's thread begins in Start.
FtmsHost::FtmsHost(FtmsHostOptions opts, Post post)
    : opts_(std::move(opts)), post_(std::move(post)), control_(opts_.responseSeconds) {
  sceneInfoJson_ = opts_.sceneInfo ? *opts_.sceneInfo : R"({"endPoint":true,"pointDistance":1000})";
  object_ = std::make_shared<fe::HostObject>();
  define();
  LinkConfig lc;
  lc.machineAddress = opts_.machineAddress;
  lc.strapAddress = opts_.strapAddress;
  lc.reconnectSeconds = opts_.reconnectSeconds;
  link_ = std::make_unique<FtmsLink>(lc, static_cast<LinkEvents&>(*this), control_);
}

FtmsHost::~FtmsHost() { Stop(); }

bool FtmsHost::Start(std::string& error) { return link_->Start(error); }

void FtmsHost::Stop() {
  // The game's last calls (a stop as it quits) still reach the machine: a
  // treadmill left running by an ended game is what must not happen.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(opts_.responseSeconds * 3);
  // The link's thread is what empties the queue, so it must still run here, and mutex_ is not held
  // so that its callbacks can finish. With the default responseSeconds of 2 the wait gives up
  // after about 6 s.
  while (link_ && !control_.idle() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (link_) link_->Stop();
}

void FtmsHost::Register(fe::RegistryHostBridge& bridge) { bridge.Register(kHostClass, kHostInstanceField, object_); }

// Seconds on the steady clock's own epoch. The link counts from its own start instead, so times
// from the two must not be mixed.
double FtmsHost::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Often runs with mutex_ held, and on either thread. post_ must therefore not call back into this
// host directly: the mutex is not recursive and would deadlock.
void FtmsHost::send(const std::string& op, const std::string& text) {
  fe::log::Line("ftms: send " + op + (text.empty() ? "" : " " + text));
  post_(fe::HostMessage{"", op, text});
}

// Called both when the game asks and when the machine is found; whichever comes second sends the
// answer. userAsked_ stays set until then, so one request gets one reply.
void FtmsHost::answerUser() {
  if (!userAsked_) return;
  ojson user{{"userName", "李明"}, {"sex", "1"}};
  if (opts_.user) {
    // Parsing with exceptions off gives a discarded value for bad JSON, which is not an object and
    // so falls to the default user.
    auto parsed = ojson::parse(*opts_.user, nullptr, false);
    if (parsed.is_object())
      user = parsed;
    else
      fe::log::Line("ftms: --user is not a JSON object; using the default user");
  }
  // The option wins, then a type already in the user's JSON, then the kind the machine reported.
  if (opts_.machineType)
    user["machineTypeIndex"] = *opts_.machineType;
  else if (!user.contains("machineTypeIndex")) {
    // The game shows the panels of the machine's type: wait until it is known.
    if (!kind_) return;
    user["machineTypeIndex"] = *kind_ == MachineKind::Treadmill ? "1" : "2";
  }
  userAsked_ = false;
  // Invalid UTF-8 in the user's text is replaced, where the default handler would throw. The text
  // is kept because uploadScore sends it too.
  userJson_ = user.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  send("ReceiveUserInfo", userJson_);
}

// Touches no shared state, so the handlers call it before they lock. Empty means the call is to be
// ignored, and the reason is already logged.
std::optional<double> FtmsHost::number(const std::string& method, const std::optional<std::string>& arg) {
  double v = 0;
  if (!ParseFinite(Trim(arg.value_or("")), v)) {
    fe::log::Line("ftms: " + method + ": \"" + arg.value_or("") + "\" is not a number; ignored");
    return std::nullopt;
  }
  return v;
}

// Needs mutex_ held. `target` marks the commands that carry a value; start, pause and stop pass
// without started_. Each pairing of call and reason is logged once in the host's life, so a game
// repeating a refused call does not flood the log.
void FtmsHost::command(const std::string& call, Command c, bool target) {
  auto refuse = [&](const std::string& why) {
    if (refusedLogged_.insert(call + why).second) fe::log::Line("ftms: " + call + ": " + why + "; not sent");
  };
  if (!linkUp_) return refuse("the machine is not connected");
  // A treadmill is only ever sent the speed a user asked for once they
  // started it themselves.
  if (target && !started_) return refuse("the machine has not been started by the user");
  control_.Submit(c);
}

void FtmsHost::define() {
  auto& o = *object_;
  o.Define("requestUserInfo", [this](auto&) {
    std::lock_guard lock(mutex_);
    userAsked_ = true;
    answerUser();
  });
  o.Define("requestReceiveSceneInfo", [this](auto&) { send("ReceiveSceneInfo", sceneInfoJson_); });
  o.Define("startMachine", [this](auto&) {
    std::lock_guard lock(mutex_);
    // Returns before any flag changes, so a start without a link begins no workout; command only
    // logs the refusal.
    if (!linkUp_) return command("startMachine", {Command::Kind::Start}, false);
    if (!running_) {
      // The first reading then comes a full second after the start.
      sinceReading_ = 0;
      fe::log::Line("ftms: machine started");
    } else if (paused_) {
      fe::log::Line("ftms: machine resumed");
    }
    started_ = running_ = true;
    paused_ = false;
    command("startMachine", {Command::Kind::Start}, false);
  });
  o.Define("pauseMachine", [this](auto&) {
    std::lock_guard lock(mutex_);
    // running_ stays true, so readings go on during a pause while workout time and the averages
    // stand still.
    paused_ = true;
    command("pauseMachine", {Command::Kind::Pause}, false);
  });
  o.Define("stopMachine", [this](auto&) {
    std::lock_guard lock(mutex_);
    // Cleared even if the command is then refused for want of a link, so the game's side stops in
    // either case.
    started_ = running_ = paused_ = false;
    command("stopMachine", {Command::Kind::Stop}, false);
  });
  o.Define("setSpeed", [this](const std::optional<std::string>& a) {
    auto v = number("setSpeed", a);
    std::lock_guard lock(mutex_);
    if (!v) return;
    // A kind not yet known passes; only a machine known to be something else is turned away.
    if (kind_ && *kind_ != MachineKind::Treadmill) {
      if (refusedLogged_.insert("setSpeed").second)
        fe::log::Line("ftms: setSpeed: only a treadmill takes a target speed; ignored");
      return;
    }
    // Without a range read from the machine the speed is only kept from going below 0, so -3
    // becomes 0.
    const double kmh = ranges_.speed ? ranges_.speed->Clamp(*v) : std::max(0.0, *v);
    command("setSpeed", {Command::Kind::Speed, kmh}, true);
  });
  o.Define("setSlope", [this](const std::optional<std::string>& a) {
    auto v = number("setSlope", a);
    std::lock_guard lock(mutex_);
    if (!v) return;
    // Without a range the value goes as it is, with no floor at 0, because a slope may be
    // downhill.
    command("setSlope", {Command::Kind::Inclination, ranges_.inclination ? ranges_.inclination->Clamp(*v) : *v}, true);
  });
  o.Define("setResistance", [this](const std::optional<std::string>& a) {
    auto v = number("setResistance", a);
    std::lock_guard lock(mutex_);
    if (!v) return;
    command("setResistance", {Command::Kind::Resistance, LevelToResistance(*v, ranges_.resistance)}, true);
  });
  // Watts; for hosts that can hold a bike at a power (no game call yet).
  o.Define("setPower", [this](const std::optional<std::string>& a) {
    auto v = number("setPower", a);
    std::lock_guard lock(mutex_);
    if (!v) return;
    command("setPower", {Command::Kind::Power, ranges_.power ? ranges_.power->Clamp(*v) : std::max(0.0, *v)}, true);
  });
  o.Define("uploadScore", [this](auto&) {
    std::lock_guard lock(mutex_);
    // The machine's own totals come first; elapsed time falls back to the seconds counted in
    // Advance, the others to 0. The casts drop fractions.
    SimSummary s;
    s.distance = static_cast<int>(state_.distance().value_or(0));
    s.elapsedTime = static_cast<int>(state_.elapsed().value_or(workoutSeconds_));
    s.stepCount = static_cast<int>(state_.steps().value_or(0));
    s.energy = static_cast<int>(state_.energy().value_or(0));
    // Rounded to one decimal: a sum of 26 over 3 samples is 8.67, stored as 8.7. No samples gives
    // 0 and avoids dividing by zero.
    s.averageSpeed = speedSamples_ ? std::round(speedSum_ / speedSamples_ * 10) / 10 : 0;
    s.maxSpeed = maxSpeed_;
    s.averageHeartRate = hrSamples_ ? static_cast<int>(std::lround(hrSum_ / hrSamples_)) : 0;
    s.maxHeartRate = static_cast<int>(maxHr_);
    const std::string type = kind_ && *kind_ != MachineKind::Treadmill ? "2" : "1";
    UploadSummary("ftms", s, type, userJson_.empty() ? "{}" : userJson_, opts_.workoutOut);
  });
  o.Define("testFunc", [this](const std::optional<std::string>& a) {
    if (a && *a == "CloseAndCheckout") send("CloseAndCheckout", "");
  });
  for (const char* call : {"requestBluetoothInfo", "setIndulgeModel", "showMainActivity"})
    o.Define(call, [this, name = std::string(call)](auto&) {
      std::lock_guard lock(mutex_);
      if (unmappedLogged_.insert(name).second)
        fe::log::Line("ftms: " + name + ": a fitness machine has nothing for it; ignored");
    });
}

// Each reading sent outside a pause is one sample, so the averages are means over readings.
// Missing or zero heart rates are skipped, or a lost strap would pull the average down.
void FtmsHost::sendReading() {
  const double now = Now();
  if (!paused_) {
    const double speed = state_.speed();
    speedSum_ += speed;
    ++speedSamples_;
    maxSpeed_ = std::max(maxSpeed_, speed);
    if (auto h = state_.heartRate(now); h && *h > 0) {
      hrSum_ += *h;
      ++hrSamples_;
      maxHr_ = std::max(maxHr_, *h);
    }
  }
  send("ReceiveData", state_.ReadingJson(workoutSeconds_, now));
}

void FtmsHost::Advance(double dt) {
  std::lock_guard lock(mutex_);
  if (!running_) return;
  if (!paused_) workoutSeconds_ += dt;
  sinceReading_ += dt;
  // The tolerance absorbs rounding: ten frames of 0.1 add up to slightly under 1 and would
  // otherwise wait for an eleventh.
  if (sinceReading_ + 1e-9 < 1.0) return;
  // Subtracting keeps the remainder, so 1.02 leaves 0.02 and the rate does not drift. After a
  // stall of 3.5 s, 2.5 is left and is cleared.
  sinceReading_ -= 1.0;
  if (sinceReading_ > 1.0) sinceReading_ = 0;  // a long stall sends one reading, not a burst
  sendReading();
}

void FtmsHost::MachineFound(MachineKind kind, const std::string& address, const std::string& name) {
  std::lock_guard lock(mutex_);
  // Set before answerUser, which may have been waiting for the kind.
  kind_ = kind;
  fe::log::Linef("ftms: the machine {} ({}) is a {}", address, name, KindName(kind));
  answerUser();
}

void FtmsHost::MachineRangesRead(const MachineRanges& ranges) {
  std::lock_guard lock(mutex_);
  ranges_ = ranges;
  state_.SetResistanceRange(ranges.resistance);
}

void FtmsHost::MachineData(const MachineFields& fields) {
  std::lock_guard lock(mutex_);
  state_.Machine(fields);
}

void FtmsHost::StrapRate(int bpm) {
  std::lock_guard lock(mutex_);
  state_.Strap(bpm, Now());
}

void FtmsHost::LinkChanged(bool machine, bool up) {
  std::lock_guard lock(mutex_);
  // The strap's link changes nothing here; only the machine's decides whether commands may go.
  if (!machine) return;
  linkUp_ = up;
  state_.SetLink(up);
  // After a reconnect the user starts the machine again: nothing is sent
  // on their behalf, least of all a speed.
  if (!up) started_ = false;
}

void FtmsHost::MachineStatus(StatusEvent e) {
  std::lock_guard lock(mutex_);
  switch (e) {
    case StatusEvent::StoppedByUser:
    case StatusEvent::PausedByUser:
    case StatusEvent::StoppedBySafetyKey:
      fe::log::Line(e == StatusEvent::StoppedBySafetyKey ? "ftms: the machine stopped: safety key"
                                                         : "ftms: the machine was stopped or paused on it");
      // running_ stays true so readings continue, but targets are refused until the game calls
      // startMachine again.
      started_ = false;
      state_.Stopped();
      if (running_) sendReading();  // speed 0: the game offers its start button again
      break;
    case StatusEvent::StartedByUser:
      fe::log::Line("ftms: the machine was started on it");
      // started_ is left alone: a start on the machine brings readings, yet targets still wait for
      // startMachine.
      running_ = true;
      break;
    case StatusEvent::ControlLost:
      // Only logged here; the link has told the controller before this call.
      fe::log::Line("ftms: the machine took control back");
      break;
    default:
      break;
  }
}

}  // namespace fitgame::ftms
