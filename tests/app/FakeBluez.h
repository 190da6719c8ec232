#pragma once
#include <sys/types.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace apptest {

// tests/app/bluez/fake_bluez.py on a private bus of its own: BlueZ's object
// tree with a strap, a treadmill, a mouse, and a bike, a rower and a cross
// trainer that show once discovery starts. Stops with the object.
class FakeBluez {
 public:
  explicit FakeBluez(const std::vector<std::string>& options = {});
  ~FakeBluez();
  FakeBluez(const FakeBluez&) = delete;
  FakeBluez& operator=(const FakeBluez&) = delete;

  bool ready() const { return !address_.empty(); }
  // For the game's environment.
  std::string Env() const { return "DBUS_SYSTEM_BUS_ADDRESS=" + address_; }
  // What it did, in order (one JSON object an entry), of one event or all.
  std::vector<nlohmann::json> Log(const std::string& event = "") const;
  // The control point writes it took from a device, as hex.
  std::vector<std::string> Writes(const std::string& address) const;

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  std::string address_, log_;
};

}  // namespace apptest
