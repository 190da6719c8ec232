/*
 * Finds component types, fields and methods by name, reads colours from scene JSON and turns link
 * targets into path text. Types enter the registry through Add and are looked up with Find, which
 * gives null for an unknown name.
 */
#include "engine/core/Reflection.h"

#include "engine/core/ColorText.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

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
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

// Created on first use, so types can register during static initialisation in whatever order their
// files run.
Registry& Registry::Get() {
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

// The registry keeps a pointer, not a copy, so the info must outlive it. Adding the same info
// twice changes nothing and logs nothing.
void Registry::Add(TypeInfo& info) {
  auto [it, added] = byName_.emplace(info.name, &info);
  // Two types under one name: scene files would get whichever came last.
  if (!added && it->second != &info) {
    log::Line("registry: two component types are registered as " + info.name + "; the later one wins");
    it->second = &info;
  }
}

// The target is assigned only after the whole value has parsed, so a FieldError leaves it
// unchanged. Array numbers are taken as they stand, not divided by 255: [1, 0.5, 0] gives an
// opaque orange.
void FieldTraits<Color>::load(Color& c, const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    // Checked ahead of ColorFromHex to tell the two errors apart: "#fff" fails here on length,
    // "#gg0000" below on its digits.
    if (s.size() != 6 && s.size() != 8) throw FieldError("expected a colour #rrggbb or #rrggbbaa");
    const std::optional<Color> parsed = ColorFromHex(s);
    if (!parsed) throw FieldError("bad colour code " + s);
    c = *parsed;
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour [r, g, b(, a)]");
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError("expected numbers in the colour");
    v[i] = j[i].get<float>();
  }
  c = {v[0], v[1], v[2], v[3]};
}

// An object gives its path, a component adds "#" and its type name; null gives an empty string, as
// both casts fail.
std::string LinkPathOf(const Object* target) {
  if (auto* o = dynamic_cast<const SceneObject*>(target)) return o->path();
  if (auto* c = dynamic_cast<const Component*>(target)) return c->object()->path() + "#" + c->type().name;
  return {};
}

}  // namespace fe
