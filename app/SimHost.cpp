/*
 * Plays the host's side of the bridge with a simulated fitness machine, so the game can run
 * without a real one. Construction settles the user and scene JSON, builds the machine from them
 * and fills one host object with methods, which Register then hands to the bridge. Calls from the
 * game steer the machine or are answered through the post callback. Advance, called with game
 * time, moves the same machine on and posts its readings.
 */
#include "app/SimHost.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "app/TextNumber.h"
#include "app/WorkoutSummary.h"
#include "engine/core/Log.h"
#include "game/host/HostCalls.h"

namespace fitgame {
namespace {

using ojson = nlohmann::ordered_json;

ojson DefaultUser() { return ojson{{"userName", "李明"}, {"sex", "1"}, {"machineTypeIndex", "1"}}; }

// The npos check matters: substr would throw on a text of blanks only.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

}  // namespace

SimHost::SimHost(SimHostOptions opts, Post post) : opts_(std::move(opts)), post_(std::move(post)) {
  ojson user = DefaultUser();
  if (opts_.user) {
    // Parsing yields a discarded value instead of throwing, so broken JSON and valid JSON of
    // another type both fall back to the default. A good object replaces the default user whole;
    // missing fields are not filled in.
    auto parsed = ojson::parse(*opts_.user, nullptr, false);
    if (parsed.is_object())
      user = parsed;
    else
      fe::log::Line("sim: --user is not a JSON object; using the default user");
  }
  // Set before the type is read and the user is dumped, so the machine and the JSON sent to the
  // game agree.
  if (opts_.machineType) user["machineTypeIndex"] = *opts_.machineType;
  double weight = 70;
  if (auto w = user.find("weight"); w != user.end() && w->is_number()) weight = w->get<double>();
  // Only the text "2" selects resistance; a number 2 or a missing field gives a treadmill.
  const bool resistance = user.contains("machineTypeIndex") && user["machineTypeIndex"] == "2";
  machine_ = SimMachine(resistance ? SimMachine::Type::Resistance : SimMachine::Type::Treadmill, weight);
  userJson_ = user.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  sceneInfoJson_ = opts_.sceneInfo ? *opts_.sceneInfo : R"({"endPoint":true,"pointDistance":1000})";
  // Written as a negation so that NaN is caught along with zero and negatives; Advance divides by
  // this rate.
  if (!(opts_.readingHz > 0)) opts_.readingHz = 1;
  object_ = std::make_shared<fe::HostObject>();
  define();
}

void SimHost::Register(fe::RegistryHostBridge& bridge) { bridge.Register(kHostClass, kHostInstanceField, object_); }

void SimHost::send(const std::string& op, const std::string& text) {
  fe::log::Line("sim: send " + op + (text.empty() ? "" : " " + text));
  post_(fe::HostMessage{"", op, text});
}

// A missing argument counts as empty text. The log quotes the argument untrimmed.
std::optional<double> SimHost::number(const std::string& method, const std::optional<std::string>& arg, bool integer) {
  const std::string t = Trim(arg.value_or(""));
  double v = 0;
  bool ok;
  if (integer) {
    long n = 0;
    ok = ParseWhole(t, n);
    v = static_cast<double>(n);
  } else {
    ok = ParseFinite(t, v);
  }
  if (!ok) {
    fe::log::Line("sim: " + method + ": \"" + arg.value_or("") + "\" is not " +
                  (integer ? "a whole number" : "a number") + "; ignored");
    return std::nullopt;
  }
  return v;
}

// The handlers capture this, so the SimHost must outlive every call made through the shared
// object.
void SimHost::define() {
  auto& o = *object_;
  o.Define("requestUserInfo", [this](auto&) { send("ReceiveUserInfo", userJson_); });
  o.Define("requestReceiveSceneInfo", [this](auto&) { send("ReceiveSceneInfo", sceneInfoJson_); });
  o.Define("startMachine", [this](auto&) {
    // Read before Start changes the state. A resume keeps the reading timer and the targets
    // already set.
    const bool fresh = machine_.state() != SimMachine::State::Paused;
    machine_.Start();
    if (fresh) sinceReading_ = 0;
    if (fresh && opts_.autoSpeed) {
      // A resistance machine takes no speed, so the wanted one is turned into a cadence at its
      // current resistance.
      if (machine_.type() == SimMachine::Type::Treadmill)
        machine_.SetTargetSpeed(*opts_.autoSpeed);
      else
        machine_.SetTargetCadence(machine_.CadenceForSpeed(*opts_.autoSpeed));
      fe::log::Linef("sim: the user sets {} km/h", *opts_.autoSpeed);
    }
    fe::log::Line(fresh ? "sim: machine started" : "sim: machine resumed");
  });
  o.Define("pauseMachine", [this](auto&) {
    machine_.Pause();
    fe::log::Line("sim: machine paused");
  });
  o.Define("stopMachine", [this](auto&) {
    machine_.Stop();
    fe::log::Line("sim: machine stopped");
  });
  o.Define("requestBluetoothInfo",
           [](auto&) { fe::log::Line("sim: requestBluetoothInfo: no Bluetooth devices here"); });
  o.Define("setSpeed", [this](const std::optional<std::string>& a) {
    if (machine_.type() == SimMachine::Type::Resistance) {
      fe::log::Line("sim: setSpeed: a resistance machine has no speed to set; ignored");
      return;
    }
    if (auto v = number("setSpeed", a, false)) {
      machine_.SetTargetSpeed(*v);
      fe::log::Linef("sim: target speed {} km/h", machine_.targetSpeed());
    }
  });
  o.Define("setSlope", [this](const std::optional<std::string>& a) {
    if (auto v = number("setSlope", a, true)) {
      machine_.SetTargetSlope(*v);
      // slope() is still ramping toward the target, so the clamp is repeated for the log: 20 is
      // shown as 15.
      fe::log::Linef("sim: target slope {}", std::clamp(*v, 0.0, SimMachine::kMaxSlope));
    }
  });
  o.Define("setResistance", [this](const std::optional<std::string>& a) {
    if (auto v = number("setResistance", a, true)) {
      machine_.SetResistance(*v);
      fe::log::Linef("sim: resistance {}", machine_.resistance());
    }
  });
  o.Define("uploadScore", [this](auto&) {
    UploadSummary("sim", machine_.Summary(), machineTypeIndex(), userJson_, opts_.workoutOut);
  });
  o.Define("setIndulgeModel",
           [](const std::optional<std::string>& a) { fe::log::Line("sim: setIndulgeModel " + a.value_or("")); });
  o.Define("showMainActivity",
           [](const std::optional<std::string>& a) { fe::log::Line("sim: showMainActivity " + a.value_or("")); });
  o.Define("testFunc", [this](const std::optional<std::string>& a) {
    if (a && *a == "CloseAndCheckout")
      send("CloseAndCheckout", "");
    else
      fe::log::Line("sim: testFunc " + a.value_or("") + ": nothing to do");
  });
}

void SimHost::Advance(double dt) {
  machine_.Advance(dt);
  const auto st = machine_.state();
  // Paused still sends readings; idle and stopped send none and leave the timer alone.
  if (st != SimMachine::State::Running && st != SimMachine::State::Paused) return;
  sinceReading_ += dt;
  const double period = 1.0 / opts_.readingHz;
  // The margin lets steps that add up to just under a period count as full. Each call sends at
  // most one reading.
  if (sinceReading_ + 1e-9 >= period) {
    // Keeps the remainder so the rate does not drift: with a period of 1 and steps of 0.3, the
    // fourth step reaches 1.2 and leaves 0.2.
    sinceReading_ -= period;
    if (sinceReading_ > period) sinceReading_ = 0;  // a long stall sends one reading, not a burst
    send("ReceiveData", ReadingJson());
  }
}

std::string SimHost::ReadingJson() const {
  const SimReading r = machine_.Reading();
  ojson j;
  // Speed alone goes out as a number; the other fields are texts, 120 m as "120".
  j["speed"] = r.speed;
  j["distance"] = std::to_string(r.distance);
  j["elapsedTime"] = std::to_string(r.elapsedTime);
  j["slop"] = std::to_string(r.slope);
  j["expendedEnergy"] = std::to_string(r.energy);
  j["heartRate"] = std::to_string(r.heartRate);
  j["cadence"] = std::to_string(r.cadence);
  j["resistance"] = std::to_string(r.resistance);
  j["stepCount"] = std::to_string(r.stepCount);
  return j.dump();
}

// Taken from the machine, not the user's JSON: a user with "3" runs a treadmill and gives "1".
std::string SimHost::machineTypeIndex() const { return machine_.type() == SimMachine::Type::Resistance ? "2" : "1"; }

std::string SimHost::SummaryJson() const {
  // Qualified because the member of the same name hides the free function.
  return fitgame::SummaryJson(machine_.Summary(), machineTypeIndex(), userJson_);
}

}  // namespace fitgame
