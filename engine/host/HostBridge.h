#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace fe {

// A failed host call: class, field or method missing, or the host raised.
struct HostError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The outbound link: a class by qualified name, one of its static fields, a
// method of that object by name with zero or one text. Implementations throw
// HostError on failure; game code guards every call.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void Call(const std::string& className, const std::string& staticField, const std::string& method,
                    const std::optional<std::string>& arg) = 0;
};

// No host: every call fails (quietly for the guarded callers).
class NullHostBridge : public HostBridge {
 public:
  void Call(const std::string& cls, const std::string&, const std::string& method,
            const std::optional<std::string>&) override {
    throw HostError("no host: " + cls + "." + method);
  }
};

// An object a host registers: methods by name taking an optional text.
class HostObject {
 public:
  using Method = std::function<void(const std::optional<std::string>&)>;
  void Define(const std::string& name, Method m) { methods_[name] = std::move(m); }
  bool Has(const std::string& name) const { return methods_.count(name) != 0; }
  void Invoke(const std::string& name, const std::optional<std::string>& arg) const;

 private:
  std::map<std::string, Method> methods_;
};

// In-process hosts (the simulated machine, tests, the C interface) register
// their objects here under a class name and a static field.
class RegistryHostBridge : public HostBridge {
 public:
  void Register(const std::string& className, const std::string& staticField, std::shared_ptr<HostObject> obj);
  void Unregister(const std::string& className);
  void Call(const std::string& className, const std::string& staticField, const std::string& method,
            const std::optional<std::string>& arg) override;
  // True when a registered object would answer that call.
  bool Answers(const std::string& className, const std::string& staticField, const std::string& method) const;

 private:
  std::map<std::string, std::map<std::string, std::shared_ptr<HostObject>>> classes_;
};

// Wraps a bridge and tells an observer about every call before it is made
// (the line protocol prints "host <method> <arg>" this way).
class ObservedHostBridge : public HostBridge {
 public:
  using Observer = std::function<void(const std::string& method, const std::optional<std::string>& arg)>;
  ObservedHostBridge(std::shared_ptr<HostBridge> inner, Observer obs)
      : inner_(std::move(inner)), obs_(std::move(obs)) {}
  void Call(const std::string& cls, const std::string& field, const std::string& method,
            const std::optional<std::string>& arg) override {
    if (obs_) obs_(method, arg);
    inner_->Call(cls, field, method, arg);
  }
  HostBridge& inner() { return *inner_; }

 private:
  std::shared_ptr<HostBridge> inner_;
  Observer obs_;
};

}  // namespace fe
