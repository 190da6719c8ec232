/*
 * One thread finds the machine and an optional heart-rate strap through BlueZ, keeps them
 * connected and passes their decoded notifications to LinkEvents. Each Peer moves from Searching
 * through Disconnected and Resolving to Ready, and Drop takes it back when its link fails. Every
 * pass of Run steps the peers, switches discovery, writes at most one control command and then
 * pumps signals, which lead to OnValue or to a check of the devices. Start prepares the bus and
 * the object list before the thread begins; from then on Impl belongs to that thread, so its
 * fields need no lock.
 */
#include "app/ftms/FtmsLink.h"

#include <chrono>
#include <map>

#include "app/ftms/Bluez.h"
#include "app/ftms/Controller.h"
#include "app/ftms/Dbus.h"
#include "engine/core/Log.h"

namespace fitgame::ftms {
namespace {

// A link's log lines about the same trouble (a device not there, bad
// notifications) come at most this often; the count in between is kept.
constexpr double kQuietSeconds = 30;
// How long a connected device may take to resolve its services before the try counts as failed.
constexpr double kResolveSeconds = 30;
constexpr int kWriteTimeoutMs = 2000;

// One device's place in the connection cycle. Outside Searching, path names its BlueZ object;
// chars is filled by Setup and emptied by Drop.
struct Peer {
  bool machine = true;
  std::string wanted;  // the address asked for; empty (or "auto") the first found
  std::string path;    // the device's object, once found
  std::optional<MachineKind> kind;
  enum class State { Searching, Disconnected, Resolving, Ready } state = State::Searching;
  // Seconds on Impl::Now, as are the log times below.
  double nextTry = 0, resolvingSince = 0, lastPoll = 0;
  std::map<uint16_t, std::string> chars;
  // Set once MachineFound has been reported, and kept through Drop so that a reconnect does not
  // report it again.
  bool found = false;
  int failedTries = 0;
  // Far in the past, so the first failure is logged at once.
  double lastTryLog = -1e9;
  size_t dropped = 0;
  double lastDropLog = -1e9;

  const char* what() const { return machine ? "machine" : "heart-rate strap"; }
};

}  // namespace

struct FtmsLink::Impl {
  LinkConfig cfg;
  LinkEvents& events;
  Controller& control;
  std::unique_ptr<Bus> bus;
  BluezObjects objects;
  std::string adapter;
  Peer machine, strap;
  bool wantStrap = false;
  bool discovering = false;
  bool searchLogged = false;
  // Holds pointers to the two peers above, so Impl must stay where it is. A path is listed only
  // while its peer is subscribed, and values from other paths are ignored.
  std::map<std::string, std::pair<Peer*, uint16_t>> values;  // characteristic path -> whose, which
  std::chrono::steady_clock::time_point t0 = std::chrono::steady_clock::now();

  Impl(LinkConfig c, LinkEvents& e, Controller& ctl) : cfg(std::move(c)), events(e), control(ctl) {
    machine.wanted = cfg.machineAddress;
    if (cfg.strapAddress) {
      wantStrap = true;
      strap.machine = false;
      // An empty address makes Candidate choose by the offered service.
      strap.wanted = *cfg.strapAddress == "auto" ? "" : *cfg.strapAddress;
    }
  }

  double Now() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); }

  // On failure the old objects stay in use. On success DeviceInfo pointers taken earlier are no
  // longer valid and must be looked up again.
  bool Refresh() {
    std::string error;
    auto o = GetObjects(*bus, error);
    if (!o) {
      fe::log::Line("ftms: cannot read BlueZ's objects: " + error);
      return false;
    }
    objects = std::move(*o);
    return true;
  }

  // An address asked for is matched without looking at services. Otherwise the first device
  // offering the right service wins. A machine may offer heart rate too, so the strap must not be
  // the machine's own object.
  const DeviceInfo* Candidate(const Peer& p) const {
    if (!p.wanted.empty()) return objects.ByAddress(p.wanted);
    for (const DeviceInfo& d : objects.devices) {
      if (p.machine && d.Offers(kFitnessMachineService)) return &d;
      if (!p.machine && d.Offers(kHeartRateService) && d.path != machine.path) return &d;
    }
    return nullptr;
  }

  void Find(Peer& p, double now) {
    const DeviceInfo* d = Candidate(p);
    if (!d) return;
    p.path = d->path;
    p.state = Peer::State::Disconnected;
    // Lets the next Step connect without waiting.
    p.nextTry = now;
    if (p.machine && !p.found) {
      // The kind may not be readable before the services are resolved; Setup then tries again and
      // reports the machine.
      p.kind = MachineKindOf(*d, objects);
      if (p.kind) {
        p.found = true;
        events.MachineFound(*p.kind, d->address, d->name);
      }
    }
    fe::log::Linef("ftms: found the {} {} ({})", p.what(), d->address, OneLine(d->name));
  }

  // Called on every pass, it acts only on a change. The flag moves only on success, so a failed
  // call is repeated on the next pass.
  void Discover(bool on) {
    if (discovering == on || adapter.empty()) return;
    std::string error;
    if (SetDiscovery(*bus, adapter, on, error))
      discovering = on;
    else
      fe::log::Line(std::string("ftms: ") + (on ? "StartDiscovery" : "StopDiscovery") + " failed: " + error);
  }

  void LogTry(Peer& p, double now, const std::string& error) {
    // Silent tries are counted too: at one every 2 s, a line may stand for about 15 of them.
    ++p.failedTries;
    if (now - p.lastTryLog < kQuietSeconds) return;
    p.lastTryLog = now;
    fe::log::Linef("ftms: cannot connect to the {} ({} tries): {}; trying again every {} s", p.what(), p.failedTries,
                   error, cfg.reconnectSeconds);
  }

  // The old state is read first, because LinkChanged(false) is reported only for a peer that was
  // Ready. Removing its paths from values makes late notifications fall away. The next state
  // depends on path: a caller that clears it first sends the peer back to Searching.
  void Drop(Peer& p, double now, const std::string& why) {
    const bool wasReady = p.state == Peer::State::Ready;
    for (auto it = values.begin(); it != values.end();) it = it->second.first == &p ? values.erase(it) : std::next(it);
    p.chars.clear();
    p.state = p.path.empty() ? Peer::State::Searching : Peer::State::Disconnected;
    p.nextTry = now + cfg.reconnectSeconds;
    if (p.machine) control.Reset("the machine's link dropped");
    if (!wasReady) return;
    fe::log::Linef("ftms: the {}'s link dropped ({}); reconnecting every {} s", p.what(), why, cfg.reconnectSeconds);
    events.LinkChanged(p.machine, false);
  }

  std::optional<std::vector<uint8_t>> Read(const std::string& path) {
    std::string error;
    // BlueZ's ReadValue takes a dict of options, so an empty one must be passed.
    auto r = bus->Call(kBluez, path, kCharacteristic, "ReadValue", {std::map<std::string, std::string>{}},
                       cfg.callTimeoutMs, error);
    if (!r || r->empty()) {
      fe::log::Line("ftms: ReadValue " + path + " failed: " + error);
      return std::nullopt;
    }
    return (*r)[0].Value().bytes;
  }

  bool Subscribe(Peer& p, uint16_t uuid, std::string& error) {
    auto c = p.chars.find(uuid);
    // A characteristic that is not offered counts as success, so a machine without a control point
    // still gives readings. Callers check the ones they cannot do without beforehand.
    if (c == p.chars.end()) return true;
    if (!bus->Call(kBluez, c->second, kCharacteristic, "StartNotify", {}, cfg.callTimeoutMs, error)) return false;
    // Registering after the call loses nothing, since signals are handed out only in Pump.
    values[c->second] = {&p, uuid};
    return true;
  }

  // Takes a connected device to Ready. If Refresh fails the state is unchanged and a later Step
  // tries again. The ranges are reported before LinkChanged, so the host has its limits in place
  // when it starts accepting commands.
  void Setup(Peer& p, double now) {
    if (!Refresh()) return;
    p.chars = objects.CharacteristicsOf(p.path);
    std::string error;
    if (p.machine) {
      if (!p.kind) {
        const DeviceInfo* d = objects.Device(p.path);
        p.kind = d ? MachineKindOf(*d, objects) : std::nullopt;
      }
      if (!p.kind || !p.chars.count(DataCharacteristic(*p.kind))) {
        p.state = Peer::State::Ready;  // so that Drop logs it
        Drop(p, now, "it offers no fitness machine data");
        return;
      }
      MachineRanges ranges;
      // A range that is missing or cannot be read stays empty, and setup goes on without it.
      auto range = [&](uint16_t uuid, auto parse, std::optional<Range>& into) {
        if (!p.chars.count(uuid)) return;
        if (auto v = Read(p.chars[uuid])) into = parse(*v);
      };
      range(kSpeedRange, ParseSpeedRange, ranges.speed);
      range(kInclinationRange, ParseInclinationRange, ranges.inclination);
      range(kResistanceRange, ParseResistanceRange, ranges.resistance);
      range(kPowerRange, ParsePowerRange, ranges.power);
      events.MachineRangesRead(ranges);
      if (!Subscribe(p, DataCharacteristic(*p.kind), error) || !Subscribe(p, kControlPoint, error) ||
          !Subscribe(p, kMachineStatus, error)) {
        // Ready for a moment, so that Drop logs the reason and reports the link as down.
        p.state = Peer::State::Ready;
        Drop(p, now, "StartNotify failed: " + error);
        return;
      }
      // Only for a machine whose kind Find could not tell.
      if (!p.found) {
        p.found = true;
        const DeviceInfo* d = objects.Device(p.path);
        events.MachineFound(*p.kind, d ? d->address : "", d ? d->name : "");
      }
    } else if (!p.chars.count(kHeartRateMeasurement) || !Subscribe(p, kHeartRateMeasurement, error)) {
      p.state = Peer::State::Ready;
      // An empty error means the characteristic was missing and StartNotify was never called.
      Drop(p, now, error.empty() ? "it offers no heart rate measurement" : "StartNotify failed: " + error);
      return;
    }
    p.state = Peer::State::Ready;
    // A fresh count, and the next failure is logged without the quiet time.
    p.failedTries = 0;
    p.lastTryLog = -1e9;
    fe::log::Linef("ftms: the {} is connected", p.what());
    events.LinkChanged(p.machine, true);
  }

  void Step(Peer& p, double now) {
    switch (p.state) {
      case Peer::State::Searching:
        Find(p, now);
        break;
      case Peer::State::Disconnected: {
        if (now < p.nextTry) break;
        const DeviceInfo* d = objects.Device(p.path);
        // A device already connected, perhaps by another program, needs no Connect.
        if (d && d->connected && d->servicesResolved) {
          Setup(p, now);
          break;
        }
        std::string error;
        if (CallDevice(*bus, p.path, "Connect", cfg.callTimeoutMs, error)) {
          p.state = Peer::State::Resolving;
          // The clock is read again because Connect may block for its whole timeout; with the
          // older `now`, that wait would count against the time for resolving.
          p.resolvingSince = p.lastPoll = Now();
        } else {
          LogTry(p, now, error);
          p.nextTry = Now() + cfg.reconnectSeconds;
        }
        break;
      }
      case Peer::State::Resolving: {
        const DeviceInfo* d = objects.Device(p.path);
        if (d && d->connected && d->servicesResolved) {
          Setup(p, now);
        } else if (now - p.resolvingSince > kResolveSeconds) {
          // Back to Disconnected, where the next try uses the services if they have resolved by
          // then and otherwise calls Connect again.
          LogTry(p, now, "its services were never resolved");
          p.state = Peer::State::Disconnected;
          p.nextTry = now + cfg.reconnectSeconds;
        } else if (now - p.lastPoll > 1) {
          // The signal may have come before we listened: ask.
          p.lastPoll = now;
          Refresh();
        }
        break;
      }
      case Peer::State::Ready:
        break;
    }
  }

  // Counts each bad notification but logs at most one line per quiet period, with the total so
  // far.
  void NoteDropped(Peer& p, const std::string& error) {
    ++p.dropped;
    const double now = Now();
    if (now - p.lastDropLog < kQuietSeconds) return;
    fe::log::Linef("ftms: a notification from the {} is dropped: {} ({} so far)", p.what(), error, p.dropped);
    p.lastDropLog = now;
  }

  // Routes a notification by its characteristic. Machine data is decoded by the machine's kind,
  // since each kind has its own data characteristic.
  void OnValue(Peer& p, uint16_t uuid, const std::vector<uint8_t>& bytes) {
    if (uuid == kHeartRateMeasurement) {
      const auto h = DecodeHeartRate(bytes);
      if (h.rate)
        events.StrapRate(h.rate->bpm);
      else
        NoteDropped(p, h.error);
    } else if (uuid == kControlPoint) {
      control.Response(bytes);
    } else if (uuid == kMachineStatus) {
      const StatusEvent e = ParseStatus(bytes);
      // The controller learns of it before the host is told.
      if (e == StatusEvent::ControlLost) control.ControlLost();
      events.MachineStatus(e);
    } else if (p.kind && uuid == DataCharacteristic(*p.kind)) {
      const Decoded d = DecodeMachineData(*p.kind, bytes);
      if (d.fields)
        events.MachineData(*d.fields);
      else
        NoteDropped(p, d.error);
    }
  }

  void OnSignal(const DSignal& s) {
    const double now = Now();
    // Notifications arrive as changes of a characteristic's Value. They are handled first and
    // return, as they say nothing about the devices. Changes of other properties carry no Value
    // and are ignored.
    if (s.interface == kProperties && s.member == "PropertiesChanged" && s.args.size() >= 2 &&
        s.args[0].text == kCharacteristic) {
      auto v = values.find(s.path);
      const DValue* value = s.args[1].Find("Value");
      if (v != values.end() && value) OnValue(*v->second.first, v->second.second, value->bytes);
      return;
    }
    if (!ApplySignal(objects, s)) return;
    for (Peer* p : {&machine, &strap}) {
      if (p->path.empty() || (p == &strap && !wantStrap)) continue;
      // Resolving counts as up, so a disconnect during setup is noticed at once and not only when
      // the resolve time runs out.
      const bool up = p->state == Peer::State::Ready || p->state == Peer::State::Resolving;
      const DeviceInfo* d = objects.Device(p->path);
      if (!d) {
        // Cleared before Drop, which then chooses Searching. The state is also set below for a
        // peer that was not up, where Drop is not called.
        p->path.clear();
        if (up) Drop(*p, now, "the device went away");
        p->state = Peer::State::Searching;
      } else if (up && (!d->connected || (p->state == Peer::State::Ready && !d->servicesResolved))) {
        Drop(*p, now, "disconnected");
      }
    }
  }

  // Sends at most one command a pass, and only over a Ready link with a control point. The write
  // succeeding is not the machine's answer: that comes later as a notification, through OnValue to
  // control.Response.
  void DriveControl(double now) {
    if (machine.state != Peer::State::Ready) return;
    auto cp = machine.chars.find(kControlPoint);
    if (cp == machine.chars.end()) return;
    control.Tick(now);
    if (auto w = control.Next(now)) {
      std::string error;
      // In BlueZ the type "request" asks for a write that the device acknowledges.
      const std::vector<DArg> args{*w, std::map<std::string, std::string>{{"type", "request"}}};
      if (!bus->Call(kBluez, cp->second, kCharacteristic, "WriteValue", args, kWriteTimeoutMs, error))
        control.WriteFailed(error);
    }
  }

  // `stop` is looked at once a pass, so a blocking D-Bus call delays the end by up to its timeout.
  void Run(const std::atomic<bool>& stop) {
    while (!stop) {
      const double now = Now();
      Step(machine, now);
      if (wantStrap) Step(strap, now);
      // Worked out after the steps, so discovery stops in the same pass that finds the last
      // device.
      const bool searching =
          machine.state == Peer::State::Searching || (wantStrap && strap.state == Peer::State::Searching);
      if (searching && !searchLogged) {
        searchLogged = true;
        fe::log::Line("ftms: looking for the machine" + (machine.wanted.empty() ? "" : " " + machine.wanted) +
                      (wantStrap ? " and the heart-rate strap" : ""));
      }
      Discover(searching);
      DriveControl(now);
      if (!bus->connected()) {
        fe::log::Line("ftms: the system bus went away; the machine host stops");
        return;
      }
      // The 50 ms bounds how long a newly queued command or a stop waits on a quiet bus.
      bus->Pump(50, [this](const DSignal& s) { OnSignal(s); });
    }
  }
};

// The events and controller are held by reference and must outlive the link.
FtmsLink::FtmsLink(LinkConfig config, LinkEvents& events, Controller& controller)
    : impl_(std::make_unique<Impl>(std::move(config), events, controller)) {}

FtmsLink::~FtmsLink() { Stop(); }

bool FtmsLink::Start(std::string& error) {
  impl_->bus = Bus::System(error);
  if (!impl_->bus) return false;
  // Watching begins before the objects are read, so a change between the two still arrives as a
  // signal.
  if (!WatchBluez(*impl_->bus, error)) return false;
  auto objects = GetObjects(*impl_->bus, error);
  if (!objects) {
    error = "BlueZ does not answer on the system bus: " + error;
    return false;
  }
  if (objects->adapters.empty()) {
    error = "no Bluetooth adapter";
    return false;
  }
  impl_->objects = std::move(*objects);
  impl_->adapter = impl_->objects.adapters.front();
  // Last, because the thread uses the bus, objects and adapter without a lock.
  thread_ = std::thread([this] { impl_->Run(stop_); });
  return true;
}

// A second call does nothing more. It joins the link's thread, so no LinkEvents callback may call
// it. stop_ stays set, so a stopped link cannot be started again.
void FtmsLink::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

}  // namespace fitgame::ftms
