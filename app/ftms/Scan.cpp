/*
 * Listens for devices for the given time, then prints one line for each whose type can be told.
 * Signals keep a local copy of BlueZ's objects up to date during the wait. Devices that leave
 * their type open are connected to briefly, after discovery has been stopped.
 */
#include "app/ftms/Scan.h"

#include <chrono>

#include "app/ftms/Bluez.h"
#include "app/ftms/Dbus.h"
#include "engine/core/Log.h"

namespace fitgame::ftms {
namespace {

// Applies separately to connecting, to waiting for the services and to disconnecting, so one
// device can take about three times this.
constexpr int kResolveMs = 5000;

// An FTMS device that advertised no machine type: connect and read its
// characteristics, then leave it as it was.
std::optional<std::string> Resolve(Bus& bus, BluezObjects& objects, const std::string& path) {
  std::string error;
  const DeviceInfo* d = objects.Device(path);
  // Kept as a value because objects is replaced below, and d points into it.
  const bool wasConnected = d && d->connected;
  if (!wasConnected && !CallDevice(bus, path, "Connect", kResolveMs, error)) {
    fe::log::Line("scan: cannot connect to " + path + ": " + error);
    return std::nullopt;
  }
  std::optional<std::string> type;
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kResolveMs);
  while (std::chrono::steady_clock::now() < until) {
    // A failed fetch keeps the objects at hand. After a successful one the old pointer is stale,
    // so the device is looked up again, and it may be gone.
    if (auto o = GetObjects(bus, error)) objects = std::move(*o);
    d = objects.Device(path);
    if (!d) break;
    if (d->servicesResolved) {
      type = DeviceType(*d, objects);
      break;
    }
    bus.Pump(100, [&](const DSignal& s) { ApplySignal(objects, s); });
  }
  if (!wasConnected && !CallDevice(bus, path, "Disconnect", kResolveMs, error))
    fe::log::Line("scan: cannot disconnect " + path + ": " + error);
  // Still empty after reading the services: the type stays unknown and the device is not listed.
  if (type && type->empty()) return std::nullopt;
  return type;
}

}  // namespace

bool ScanMachines(double seconds, std::vector<std::string>& lines, std::string& error) {
  auto bus = Bus::System(error);
  if (!bus) return false;
  if (!WatchBluez(*bus, error)) return false;
  auto found = GetObjects(*bus, error);
  if (!found) {
    error = "BlueZ does not answer on the system bus: " + error;
    return false;
  }
  BluezObjects objects = std::move(*found);
  if (objects.adapters.empty()) {
    error = "no Bluetooth adapter";
    return false;
  }
  const std::string adapter = objects.adapters.front();
  std::string why;
  // A failure here is not fatal: the wait still runs and the known devices are listed.
  const bool discovering = SetDiscovery(*bus, adapter, true, why);
  if (!discovering) fe::log::Line("scan: StartDiscovery failed: " + why + "; listing what BlueZ knows");
  // The whole time: some machines advertise only now and then.
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    // At most 100 ms a turn and at least 1, so the loop ends close to its deadline.
    bus->Pump(static_cast<int>(std::min<long>(100, std::max<long>(1, left.count()))),
              [&](const DSignal& s) { ApplySignal(objects, s); });
  }
  if (discovering && !SetDiscovery(*bus, adapter, false, why)) fe::log::Line("scan: StopDiscovery failed: " + why);

  std::vector<std::string> paths;
  // Paths are copied first because Resolve may replace the device list, which would break a loop
  // running over it.
  for (const DeviceInfo& d : objects.devices) paths.push_back(d.path);
  for (const std::string& path : paths) {
    const DeviceInfo* d = objects.Device(path);
    if (!d) continue;
    auto type = DeviceType(*d, objects);
    if (type && type->empty()) type = Resolve(*bus, objects, path);
    // Looked up again since Resolve may have moved or lost the device.
    d = objects.Device(path);
    if (!type || !d) continue;
    lines.push_back("machine " + OneLine(d->address) + " " + *type + " " + OneLine(d->name));
  }
  return true;
}

}  // namespace fitgame::ftms
