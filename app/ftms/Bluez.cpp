/*
 * Keeps a picture of BlueZ's adapters, devices and GATT characteristics, built from D-Bus values,
 * and works out from it what kind of fitness device an entry is. GetObjects takes the starting
 * snapshot; ApplySignal then edits it as signals arrive, through the same Add and
 * ApplyDeviceProperties that built it. The object path is the key throughout, and a characteristic
 * belongs to a device because its path lies below the device's. The remaining bus functions send
 * requests to BlueZ and report failure by return value plus the error string.
 */
#include "app/ftms/Bluez.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace fitgame::ftms {

std::optional<uint16_t> Uuid16(const std::string& uuid) {
  static const std::string kBase = "-0000-1000-8000-00805f9b34fb";
  std::string u = uuid;
  std::transform(u.begin(), u.end(), u.begin(), [](unsigned char c) { return std::tolower(c); });
  // The tail comparison is exact, hence the lowercasing above. The size test has to come first: it
  // guarantees that offset 8 exists, since compare throws when its position is past the end.
  if (u.size() != 36 || u.compare(0, 4, "0000") != 0 || u.compare(8, std::string::npos, kBase) != 0)
    return std::nullopt;
  uint16_t v = 0;
  auto [p, ec] = std::from_chars(u.data() + 4, u.data() + 8, v, 16);
  // from_chars stops quietly at the first character that is not a hex digit, so "18g6" would give
  // 0x18 without an error. Requiring the end pointer to be at offset 8 rejects that.
  if (ec != std::errc() || p != u.data() + 8) return std::nullopt;
  return v;
}

// An advertisement can carry data for a service without listing its UUID, so a service data key
// counts as well.
bool DeviceInfo::Offers(uint16_t service) const {
  return std::find(services.begin(), services.end(), service) != services.end() || serviceData.count(service) != 0;
}

// A property missing from props leaves its field as it was, which lets one function serve both
// full listings and the partial dictionaries of PropertiesChanged.
void ApplyDeviceProperties(DeviceInfo& d, const DValue& props) {
  if (const DValue* v = props.Find("Address"); v && v->Text()) d.address = *v->Text();
  // The alias fills in while no name is known. Name is read after it and overwrites it, so the
  // order of these two lines matters.
  if (const DValue* v = props.Find("Alias"); v && v->Text() && d.name.empty()) d.name = *v->Text();
  if (const DValue* v = props.Find("Name"); v && v->Text()) d.name = *v->Text();
  if (const DValue* v = props.Find("Connected"); v && v->Bool()) d.connected = *v->Bool();
  if (const DValue* v = props.Find("ServicesResolved"); v && v->Bool()) d.servicesResolved = *v->Bool();
  if (const DValue* v = props.Find("UUIDs")) {
    // The property carries the whole list, so the old one is replaced, not merged. UUIDs outside
    // the Bluetooth base range are dropped.
    d.services.clear();
    for (const std::string& u : v->Texts())
      if (auto n = Uuid16(u)) d.services.push_back(*n);
  }
  if (const DValue* v = props.Find("ServiceData")) {
    d.serviceData.clear();
    for (const DValue& e : v->Value().items) {
      // An entry is a pair: the UUID string, then a variant holding the bytes.
      if (e.items.size() != 2) continue;
      if (auto n = Uuid16(e.items[0].text)) d.serviceData[*n] = e.items[1].Value().bytes;
    }
  }
}

void BluezObjects::Add(const std::string& path, const DValue& interfaces) {
  if (interfaces.Find(kAdapter) && std::find(adapters.begin(), adapters.end(), path) == adapters.end())
    adapters.push_back(path);
  if (const DValue* props = interfaces.Find(kDevice)) {
    DeviceInfo* d = Device(path);
    if (!d) {
      // Growing the vector may move its elements, so a pointer obtained from Device is good only
      // until the next device is added or removed.
      devices.emplace_back();
      d = &devices.back();
      d->path = path;
    }
    ApplyDeviceProperties(*d, *props);
  }
  if (const DValue* props = interfaces.Find(kCharacteristic)) {
    const DValue* uuid = props->Find("UUID");
    auto n = uuid && uuid->Text() ? Uuid16(*uuid->Text()) : std::nullopt;
    if (n) {
      auto same = [&](const CharacteristicInfo& c) { return c.path == path; };
      // Dropping the entry with this path before appending keeps one entry per path when an object
      // is announced again.
      characteristics.erase(std::remove_if(characteristics.begin(), characteristics.end(), same),
                            characteristics.end());
      characteristics.push_back({path, *n});
    }
  }
}

DeviceInfo* BluezObjects::Device(const std::string& path) {
  for (DeviceInfo& d : devices)
    if (d.path == path) return &d;
  return nullptr;
}

const DeviceInfo* BluezObjects::ByAddress(const std::string& address) const {
  auto same = [&](const std::string& a) {
    return a.size() == address.size() && std::equal(a.begin(), a.end(), address.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  };
  for (const DeviceInfo& d : devices)
    if (same(d.address)) return &d;
  return nullptr;
}

std::map<uint16_t, std::string> BluezObjects::CharacteristicsOf(const std::string& devicePath) const {
  std::map<uint16_t, std::string> out;
  // The trailing slash keeps ".../dev_1" from also matching children of ".../dev_10". When two
  // characteristics share a UUID, emplace keeps the first.
  const std::string prefix = devicePath + "/";
  for (const CharacteristicInfo& c : characteristics)
    if (c.path.compare(0, prefix.size(), prefix) == 0) out.emplace(c.uuid, c.path);
  return out;
}

BluezObjects ParseManagedObjects(const std::vector<DValue>& reply) {
  BluezObjects o;
  if (reply.empty()) return o;
  for (const DValue& entry : reply[0].items)
    if (entry.items.size() == 2) o.Add(entry.items[0].text, entry.items[1]);
  return o;
}

std::optional<MachineKind> MachineKindOf(const DeviceInfo& d, const BluezObjects& objects) {
  // FTMS service data: a flags byte, then the machine type bits.
  if (auto sd = d.serviceData.find(kFitnessMachineService); sd != d.serviceData.end() && sd->second.size() >= 3) {
    // The type field is little-endian: the bytes 01 20 00 give 0x0020, a bike.
    const uint16_t types = static_cast<uint16_t>(sd->second[1] | (sd->second[2] << 8));
    // The first matching bit wins, so a machine that sets both 0x01 and 0x20 is a treadmill. With
    // none of the four set, the characteristics below decide.
    if (types & 0x01) return MachineKind::Treadmill;
    if (types & 0x20) return MachineKind::Bike;
    if (types & 0x10) return MachineKind::Rower;
    if (types & 0x02) return MachineKind::CrossTrainer;
  }
  for (const auto& [uuid, path] : objects.CharacteristicsOf(d.path))
    if (auto k = KindOfCharacteristic(uuid)) return k;
  return std::nullopt;
}

// The order ranks a known machine first, then an FTMS device of unknown kind, then a strap. A bike
// that also offers heart rate is therefore still a bike.
std::optional<std::string> DeviceType(const DeviceInfo& d, const BluezObjects& objects) {
  if (auto k = MachineKindOf(d, objects)) return std::string(KindName(*k));
  if (d.Offers(kFitnessMachineService)) return std::string();
  if (d.Offers(kHeartRateService)) return std::string("heartrate");
  return std::nullopt;
}

bool ApplySignal(BluezObjects& objects, const DSignal& s) {
  if (s.interface == kObjectManager && s.member == "InterfacesAdded" && s.args.size() >= 2) {
    objects.Add(s.args[0].text, s.args[1]);
    return true;
  }
  if (s.interface == kObjectManager && s.member == "InterfacesRemoved" && s.args.size() >= 2) {
    const std::string& path = s.args[0].text;
    const std::string prefix = path + "/";
    // Matches the removed object and whatever lies below it; the slash again guards against paths
    // that merely begin alike.
    auto under = [&](const std::string& p) { return p == path || p.compare(0, prefix.size(), prefix) == 0; };
    for (const std::string& iface : s.args[1].Texts()) {
      if (iface == kDevice)
        objects.devices.erase(std::remove_if(objects.devices.begin(), objects.devices.end(),
                                             [&](const DeviceInfo& d) { return d.path == path; }),
                              objects.devices.end());
      if (iface == kAdapter)
        objects.adapters.erase(std::remove(objects.adapters.begin(), objects.adapters.end(), path),
                               objects.adapters.end());
    }
    objects.characteristics.erase(std::remove_if(objects.characteristics.begin(), objects.characteristics.end(),
                                                 [&](const CharacteristicInfo& c) { return under(c.path); }),
                                  objects.characteristics.end());
    return true;
  }
  if (s.interface == kProperties && s.member == "PropertiesChanged" && s.args.size() >= 2 &&
      s.args[0].text == kDevice) {
    DeviceInfo* d = objects.Device(s.path);
    // A change can arrive for a path not yet listed. An entry is made for it, holding just the
    // path and the properties in this signal.
    if (!d) {
      objects.devices.emplace_back();
      d = &objects.devices.back();
      d->path = s.path;
    }
    ApplyDeviceProperties(*d, s.args[1]);
    return true;
  }
  return false;
}

std::optional<BluezObjects> GetObjects(Bus& bus, std::string& error) {
  auto reply = bus.Call(kBluez, "/", kObjectManager, "GetManagedObjects", {}, 5000, error);
  if (!reply) return std::nullopt;
  return ParseManagedObjects(*reply);
}

bool WatchBluez(Bus& bus, std::string& error) {
  const std::string from = std::string("type='signal',sender='") + kBluez + "',";
  // The chain stops at the first rule that fails, leaving that rule's message in error.
  // PropertiesChanged is not narrowed to one interface, so changes on characteristics arrive too;
  // ApplySignal returns false for those.
  return bus.AddMatch(from + "interface='" + kProperties + "',member='PropertiesChanged'", error) &&
         bus.AddMatch(from + "interface='" + kObjectManager + "',member='InterfacesAdded'", error) &&
         bus.AddMatch(from + "interface='" + kObjectManager + "',member='InterfacesRemoved'", error);
}

bool CallDevice(Bus& bus, const std::string& path, const std::string& method, int timeoutMs, std::string& error) {
  // Success means that a reply came, even one without values.
  return bus.Call(kBluez, path, kDevice, method, {}, timeoutMs, error).has_value();
}

bool SetDiscovery(Bus& bus, const std::string& adapter, bool on, std::string& error) {
  return bus.Call(kBluez, adapter, kAdapter, on ? "StartDiscovery" : "StopDiscovery", {}, 5000, error).has_value();
}

// Works byte by byte: a newline or other control character becomes '?', while bytes from 0x80 up
// pass through, so UTF-8 names survive.
std::string OneLine(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  return out;
}

}  // namespace fitgame::ftms
