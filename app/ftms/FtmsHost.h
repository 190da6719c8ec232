#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "app/SimMachine.h"
#include "app/ftms/Controller.h"
#include "app/ftms/FtmsLink.h"
#include "app/ftms/ReadingState.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"

namespace fitgame::ftms {

struct FtmsHostOptions {
  std::string machineAddress;               // empty: the first machine found
  std::optional<std::string> strapAddress;  // "auto": the first strap found
  std::optional<std::string> user;          // UserData JSON
  std::optional<std::string> sceneInfo;
  std::optional<std::string> machineType;  // "1" or "2": wins over the machine's
  std::string workoutOut;
  double reconnectSeconds = 2;
  double responseSeconds = 2;
};

// A Bluetooth fitness machine (and strap) behind the game's host bridge: the
// game's calls become control point writes, the machine's notifications one
// reading a second. The D-Bus work runs on the link's thread; the game's
// thread only queues commands and posts messages.
class FtmsHost : private LinkEvents {
 public:
  using Post = std::function<void(fe::HostMessage)>;
  FtmsHost(FtmsHostOptions opts, Post post);
  ~FtmsHost() override;

  // Reaches BlueZ and starts the link (false with the reason: no bus, no
  // BlueZ, no adapter).
  bool Start(std::string& error);
  void Stop();
  void Register(fe::RegistryHostBridge& bridge);
  // The game's frame: a reading every second of the workout.
  void Advance(double dt);

 private:
  void MachineFound(MachineKind kind, const std::string& address, const std::string& name) override;
  void MachineRangesRead(const MachineRanges& ranges) override;
  void MachineData(const MachineFields& fields) override;
  void StrapRate(int bpm) override;
  void LinkChanged(bool machine, bool up) override;
  void MachineStatus(StatusEvent e) override;

  void define();
  void send(const std::string& op, const std::string& text);
  void answerUser();  // with mutex_ held
  // Queues a command if the machine can take it now; logs why not.
  void command(const std::string& call, Command c, bool target);
  std::optional<double> number(const std::string& method, const std::optional<std::string>& arg);
  void sendReading();  // with mutex_ held
  double Now() const;

  FtmsHostOptions opts_;
  Post post_;
  std::shared_ptr<fe::HostObject> object_;
  Controller control_;
  std::unique_ptr<FtmsLink> link_;
  std::string sceneInfoJson_;

  mutable std::mutex mutex_;  // what the link's thread shares with the game's
  ReadingState state_;
  std::optional<MachineKind> kind_;
  MachineRanges ranges_;
  bool linkUp_ = false;
  bool userAsked_ = false, userAnswered_ = false;
  std::string userJson_;

  // The game's side.
  bool started_ = false;  // the user started and nothing stopped the machine since
  bool running_ = false;  // readings go to the game
  bool paused_ = false;
  double sinceReading_ = 0, workoutSeconds_ = 0;
  double speedSum_ = 0, maxSpeed_ = 0, hrSum_ = 0, maxHr_ = 0;
  int speedSamples_ = 0, hrSamples_ = 0;
  std::set<std::string> unmappedLogged_;
  std::set<std::string> refusedLogged_;
};

}  // namespace fitgame::ftms
