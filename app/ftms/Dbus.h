#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace fitgame::ftms {

// A D-Bus value as read off a message: what BlueZ's replies and signals need.
struct DValue {
  char type = 0;  // the D-Bus type code ('s', 'o', 'b', 'y', 'u', 'v', 'a', 'e' a dict entry, 'r' a struct)
  int64_t number = 0;
  double real = 0;
  std::string text;            // a string or object path
  std::vector<uint8_t> bytes;  // an array of bytes
  std::vector<DValue> items;   // an array's elements, an entry's key and value, a variant's value

  // Through any variants.
  const DValue& Value() const;
  // A dict's member by its string key (through variants), or null.
  const DValue* Find(std::string_view key) const;
  std::optional<std::string> Text() const;
  std::optional<bool> Bool() const;
  std::vector<std::string> Texts() const;  // an array of strings
};

// Arguments we send: a string, a byte array, or a dict of string options.
using DArg = std::variant<std::string, std::vector<uint8_t>, std::map<std::string, std::string>>;

struct DSignal {
  std::string path, interface, member;
  std::vector<DValue> args;
};

// A private connection to the system bus (DBUS_SYSTEM_BUS_ADDRESS when set),
// used from one thread only.
class Bus {
 public:
  static std::unique_ptr<Bus> System(std::string& error);
  ~Bus();
  Bus(const Bus&) = delete;
  Bus& operator=(const Bus&) = delete;

  // A method call on `service`, waiting at most timeoutMs for the reply.
  std::optional<std::vector<DValue>> Call(const std::string& service, const std::string& path,
                                          const std::string& interface, const std::string& method,
                                          const std::vector<DArg>& args, int timeoutMs, std::string& error);
  bool AddMatch(const std::string& rule, std::string& error);
  // Waits up to `ms` for traffic, then hands every signal that came to `on`
  // (the calls' replies are taken by Call).
  void Pump(int ms, const std::function<void(const DSignal&)>& on);
  bool connected() const;

 private:
  struct Impl;
  explicit Bus(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace fitgame::ftms
