#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/SimMachine.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"

namespace fitgame {

struct SimHostOptions {
  std::optional<std::string> user;         // UserData JSON; an extra "weight" (kg) sets the energy
  std::optional<std::string> sceneInfo;    // SceneInfo JSON
  std::optional<std::string> machineType;  // "1" or "2"; overrides the user's
  std::optional<double> autoSpeed;         // km/h the simulated user sets at start
  double readingHz = 1.0;
  std::string workoutOut;  // JSON summary file on "uploadScore"
};

// The simulated host: a fitness machine behind the host bridge class, with
// the thirteen methods the game calls. It answers through `post` (the
// session's message queue) and sends a reading every 1/readingHz seconds of game
// time while the machine is started.
class SimHost {
 public:
  using Post = std::function<void(fe::HostMessage)>;
  SimHost(SimHostOptions opts, Post post);

  // Registers the host object under the game's bridge class and field.
  void Register(fe::RegistryHostBridge& bridge);
  std::shared_ptr<fe::HostObject> object() const { return object_; }
  void Advance(double dt);

  const SimMachine& machine() const { return machine_; }
  const std::string& userJson() const { return userJson_; }
  const std::string& sceneInfoJson() const { return sceneInfoJson_; }
  // The reading as the host sends it (fields as texts where the game wants them).
  std::string ReadingJson() const;
  std::string SummaryJson() const;
  std::string machineTypeIndex() const;

 private:
  void send(const std::string& op, const std::string& text);
  void define();
  // Parses a target; logs and returns nullopt when it is not a number
  // (integer only for slope and resistance).
  std::optional<double> number(const std::string& method, const std::optional<std::string>& arg, bool integer);

  SimHostOptions opts_;
  Post post_;
  SimMachine machine_;
  std::string userJson_, sceneInfoJson_;
  std::shared_ptr<fe::HostObject> object_;
  double sinceReading_ = 0;
};

}  // namespace fitgame
