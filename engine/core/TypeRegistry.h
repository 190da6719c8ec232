/*
 * Describes component types at run time, so that code holding only a Component and a name can
 * create it, load, copy or dump its fields and call its methods. TypeInfo::Of makes one record per
 * C++ type, and Registry indexes the registered ones by name.
 */
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace fe {

class Component;
class LoadContext;
struct RemapTable;

enum class FieldKind { Number, Bool, Text, Vector, Color, Link, List };
const char* FieldKindName(FieldKind k);

struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<void(Component&, const Component&)> copy;
  // Empty for fields that are not links, as is linkMissing.
  std::function<void(Component&, const RemapTable&)> remap;  // links only
  std::function<nlohmann::json(const Component&)> dump;
  std::function<bool(const Component&)> linkMissing;  // link set in data but gone
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&, const std::string&)> call;
};

struct TypeInfo {
  std::string name;
  // Empty when the type has no default constructor; check before calling.
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Child paths that the scene must provide below the component's object
  // (checked by --check-content).
  std::vector<std::string> requiredChildren;
  bool hasUpdate = false;
  bool hasGUI = false;
  bool registered = false;

  const FieldInfo* field(std::string_view n) const;
  const MethodInfo* method(std::string_view n) const;

  template <class T>
  static TypeInfo& Of();
};

class Registry {
 public:
  static Registry& Get();
  const TypeInfo* Find(std::string_view name) const;
  std::vector<const TypeInfo*> All() const;
  void Add(TypeInfo& info);

 private:
  // std::less<> lets Find look up a string_view without building a std::string. The map's order
  // also makes All return the types sorted by name.
  std::map<std::string, TypeInfo*, std::less<>> byName_;
};

// One entry per C++ type, made on first use; registration names and fills it.
template <class T>
TypeInfo& TypeInfo::Of() {
  // Being static, the record keeps its address, which the registry's pointers rely on.
  static TypeInfo info = [] {
    TypeInfo i;
    i.name = typeid(T).name();
    if constexpr (std::is_default_constructible_v<T>) {
      i.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // Where T merely inherits Update from Component, &T::Update has the type void
    // (Component::*)(). An override in T or in a class between them changes that type, and World
    // puts only such components on its update list.
    i.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    i.hasGUI = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
    return i;
  }();
  return info;
}

}  // namespace fe
