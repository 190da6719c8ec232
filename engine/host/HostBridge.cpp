/*
 * Resolves a host call in steps, class, then static field, then method name, and reports a failed
 * lookup or a std::exception from the method as a HostError whose text names what failed.
 */
#include "engine/host/HostBridge.h"

namespace fe {

void HostObject::Invoke(const std::string& name, const std::optional<std::string>& arg) const {
  auto it = methods_.find(name);
  if (it == methods_.end()) throw HostError("host method missing: " + name);
  try {
    it->second(arg);
  } catch (const HostError&) {
    // Passed on unchanged, so a nested host call's error keeps its own text instead of gaining a
    // second prefix.
    throw;
  } catch (const std::exception& e) {
    throw HostError("host method " + name + " failed: " + e.what());
  }
}

void RegistryHostBridge::Register(const std::string& cls, const std::string& field, std::shared_ptr<HostObject> obj) {
  // Registering the same class and field again replaces the earlier object.
  classes_[cls][field] = std::move(obj);
}

void RegistryHostBridge::Unregister(const std::string& cls) { classes_.erase(cls); }

void RegistryHostBridge::Call(const std::string& cls, const std::string& field, const std::string& method,
                              const std::optional<std::string>& arg) {
  auto c = classes_.find(cls);
  if (c == classes_.end()) throw HostError("host class missing: " + cls);
  auto f = c->second.find(field);
  if (f == c->second.end() || !f->second) throw HostError("host field missing: " + cls + "." + field);
  // Hold the object: the method may unregister it.
  auto obj = f->second;
  obj->Invoke(method, arg);
}

// Same lookup as Call, but a missing class, null object or unknown method gives false instead of
// throwing.
bool RegistryHostBridge::Answers(const std::string& cls, const std::string& field, const std::string& method) const {
  auto c = classes_.find(cls);
  if (c == classes_.end()) return false;
  auto f = c->second.find(field);
  return f != c->second.end() && f->second && f->second->Has(method);
}

}  // namespace fe
