/*
 * Finds component types by name, and fields and methods by name within a type. The registry maps
 * names to records that live elsewhere, so it stores and hands out pointers without owning them.
 */
#include "engine/core/TypeRegistry.h"

#include "engine/core/Log.h"

namespace fe {

const char* FieldKindName(FieldKind k) {
  switch (k) {
    case FieldKind::Number:
      return "number";
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Text:
      return "text";
    case FieldKind::Vector:
      return "vector";
    case FieldKind::Color:
      return "colour";
    case FieldKind::Link:
      return "link";
    case FieldKind::List:
      return "list";
  }
  return "?";
}

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // A linear scan: with two fields of one name, the one registered first is found.
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

Registry& Registry::Get() {
  // Built on the first call, so registrations running as static initialisers in different source
  // files find it ready in whatever order they run.
  static Registry r;
  return r;
}

const TypeInfo* Registry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
  std::vector<const TypeInfo*> v;
  for (auto& [n, t] : byName_) v.push_back(t);
  return v;
}

void Registry::Add(TypeInfo& info) {
  // emplace leaves an existing entry alone, so adding the same record again under its name changes
  // nothing.
  auto [it, added] = byName_.emplace(info.name, &info);
  // Two types under one name: scene files would get whichever came last.
  if (!added && it->second != &info) {
    log::Line("registry: two component types are registered as " + info.name + "; the later one wins");
    it->second = &info;
  }
}

}  // namespace fe
