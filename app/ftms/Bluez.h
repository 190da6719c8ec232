#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ftms/Dbus.h"
#include "app/ftms/MachineData.h"

namespace fitgame::ftms {

// BlueZ's names.
inline constexpr const char* kBluez = "org.bluez";
inline constexpr const char* kAdapter = "org.bluez.Adapter1";
inline constexpr const char* kDevice = "org.bluez.Device1";
inline constexpr const char* kCharacteristic = "org.bluez.GattCharacteristic1";
inline constexpr const char* kProperties = "org.freedesktop.DBus.Properties";
inline constexpr const char* kObjectManager = "org.freedesktop.DBus.ObjectManager";

inline constexpr uint16_t kFitnessMachineService = 0x1826;
inline constexpr uint16_t kHeartRateService = 0x180D;
inline constexpr uint16_t kHeartRateMeasurement = 0x2A37;
inline constexpr uint16_t kMachineFeature = 0x2ACC;
inline constexpr uint16_t kSpeedRange = 0x2AD4;
inline constexpr uint16_t kInclinationRange = 0x2AD5;
inline constexpr uint16_t kResistanceRange = 0x2AD6;
inline constexpr uint16_t kPowerRange = 0x2AD8;
inline constexpr uint16_t kControlPoint = 0x2AD9;
inline constexpr uint16_t kMachineStatus = 0x2ADA;

// The 16-bit number of a Bluetooth base UUID ("00002acd-0000-1000-8000-
// 00805f9b34fb" is 0x2ACD), or nullopt for any other UUID.
std::optional<uint16_t> Uuid16(const std::string& uuid);

struct DeviceInfo {
  std::string path, address, name;
  bool connected = false, servicesResolved = false;
  std::vector<uint16_t> services;                        // advertised or resolved (16-bit ones)
  std::map<uint16_t, std::vector<uint8_t>> serviceData;  // advertised
  bool Offers(uint16_t service) const;
};

struct CharacteristicInfo {
  std::string path;
  uint16_t uuid = 0;
};

// What ObjectManager.GetManagedObjects (or InterfacesAdded) shows.
struct BluezObjects {
  std::vector<std::string> adapters;
  std::vector<DeviceInfo> devices;  // in the order the bus gave them
  std::vector<CharacteristicInfo> characteristics;

  // One object and its interfaces (a{sa{sv}}); an object seen again is updated.
  void Add(const std::string& path, const DValue& interfaces);
  DeviceInfo* Device(const std::string& path);
  // The device with that address (compared without case), or null.
  const DeviceInfo* ByAddress(const std::string& address) const;
  // The device's characteristics by 16-bit UUID.
  std::map<uint16_t, std::string> CharacteristicsOf(const std::string& devicePath) const;
};
BluezObjects ParseManagedObjects(const std::vector<DValue>& reply);
// Updates a device from Device1 properties (a{sv}).
void ApplyDeviceProperties(DeviceInfo& d, const DValue& props);

// What a device is, from its advertised FTMS service data (its machine type
// bits) or its resolved data characteristic; "heartrate" for a strap; empty
// for an FTMS device whose type is not known yet; nullopt for anything else.
std::optional<std::string> DeviceType(const DeviceInfo& d, const BluezObjects& objects);
std::optional<MachineKind> MachineKindOf(const DeviceInfo& d, const BluezObjects& objects);

// Keeps `objects` as BlueZ says it changes: InterfacesAdded and
// InterfacesRemoved, and Device1's PropertiesChanged. True when the signal
// was one of those.
bool ApplySignal(BluezObjects& objects, const DSignal& s);

// The calls both the scan and the host make.
std::optional<BluezObjects> GetObjects(Bus& bus, std::string& error);
// Subscribes to the signals ApplySignal and the notifications need.
bool WatchBluez(Bus& bus, std::string& error);
bool CallDevice(Bus& bus, const std::string& path, const std::string& method, int timeoutMs, std::string& error);
bool SetDiscovery(Bus& bus, const std::string& adapter, bool on, std::string& error);

// A name fit for one line of output.
std::string OneLine(const std::string& s);

}  // namespace fitgame::ftms
