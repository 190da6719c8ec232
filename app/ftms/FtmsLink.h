#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/ftms/ControlPoint.h"
#include "app/ftms/MachineData.h"

namespace fitgame::ftms {

class Bus;
class Controller;

// The ranges a machine supports for its targets (absent: it did not say).
struct MachineRanges {
  std::optional<Range> speed, inclination, resistance, power;
};

// What the link tells its host, from the link's own thread.
class LinkEvents {
 public:
  virtual ~LinkEvents() = default;
  virtual void MachineFound(MachineKind kind, const std::string& address, const std::string& name) = 0;
  virtual void MachineRangesRead(const MachineRanges& ranges) = 0;
  virtual void MachineData(const MachineFields& fields) = 0;
  virtual void StrapRate(int bpm) = 0;
  // The machine's link (or the strap's) came up or went down.
  virtual void LinkChanged(bool machine, bool up) = 0;
  virtual void MachineStatus(StatusEvent e) = 0;
};

struct LinkConfig {
  std::string machineAddress;               // empty: the first device offering FTMS
  std::optional<std::string> strapAddress;  // "auto": the first heart-rate strap
  double reconnectSeconds = 2;
  int callTimeoutMs = 10000;  // Connect and the other calls to BlueZ
};

// The D-Bus side of the machine host: finds the machine (and the strap),
// connects, waits for its GATT objects, reads the ranges, subscribes to its
// notifications, writes the controller's ops to the control point, and
// reconnects every reconnectSeconds when a link drops. Runs on its own
// thread; nothing it does waits on the game.
class FtmsLink {
 public:
  FtmsLink(LinkConfig config, LinkEvents& events, Controller& controller);
  ~FtmsLink();
  // Reaches the bus and checks that BlueZ has an adapter (false with the
  // reason), then starts the thread.
  bool Start(std::string& error);
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace fitgame::ftms
