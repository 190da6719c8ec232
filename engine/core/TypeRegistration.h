/*
 * Turns pointers to a component class's members into type-erased functions kept in that class's
 * TypeInfo. The static bool made by FE_REGISTER has RegisterType as its initialiser, so
 * registering takes no call from elsewhere. RegisterType fetches the record for T, names it, lets
 * the macro's body fill it through a TypeBuilder and hands it to the Registry, which files it
 * under the name set before.
 */
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// How a component type enters the registry: its name, fields, host-callable
// methods and required children, written once beside the type.
namespace fe {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // `member` may be declared in a base class of T (fields shared by a family
  // of components).
  template <class V, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Field(const std::string& name, V B::*inBase) {
    // A pointer to a base's member converts implicitly to one of T, so the functions below need
    // only a cast to T, whichever class declares the field.
    V T::*member = inBase;
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<V>::kind;
    // The cast is unchecked: the component passed in must really be a T. The same holds for the
    // other functions built here.
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldTraits<V>::load(static_cast<T&>(c).*member, j, ctx);
    };
    f.copy = [member](Component& dst, const Component& src) {
      static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    f.dump = [member](const Component& c) { return FieldTraits<V>::dump(static_cast<const T&>(c).*member); };
    // For other kinds of field, remap and linkMissing stay empty, and calling an empty
    // std::function throws, so test them first.
    if constexpr (IsRef<V>::value) {
      f.remap = [member](Component& c, const RemapTable& t) { FieldTraits<V>::remap(static_cast<T&>(c).*member, t); };
      f.linkMissing = [member](const Component& c) {
        const auto& v = static_cast<const T&>(c).*member;
        // A single link answers for itself. Otherwise V is walked as a list, where one element
        // that was set but now gives null is enough; an empty list has nothing missing.
        if constexpr (requires { v.wasSet(); }) {
          return v.wasSet() && !v.get();
        } else {
          for (auto& e : v)
            if (e.wasSet() && !e.get()) return true;
          return false;
        }
      };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& Method(const std::string& name, void (T::*fn)(const std::string&)) {
    info_.methods.push_back({name, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  TypeBuilder& Method(const std::string& name, void (T::*fn)(std::string)) {
    info_.methods.push_back({name, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
  // Every stored call has the same signature, so for a method without parameters the argument is
  // accepted and dropped.
  TypeBuilder& Method(const std::string& name, void (T::*fn)()) {
    info_.methods.push_back({name, [fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& RequireChild(const std::string& path) {
    info_.requiredChildren.push_back(path);
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
bool RegisterType(const char* name, void (*fill)(TypeBuilder<T>&)) {
  // The reference is to T's one static record, so what the builder adds stays after it goes out of
  // scope.
  TypeInfo& info = TypeInfo::Of<T>();
  info.name = name;
  info.registered = true;
  TypeBuilder<T> b(info);
  fill(b);
  Registry::Get().Add(info);
  return true;
}

}  // namespace fe

// In a .cpp: FE_REGISTER(MyComponent) { t.Field("speed", &MyComponent::speed); }
#define FE_REGISTER(T)                                                                                     \
  static void fe_register_fill_##T(::fe::TypeBuilder<T>& t);                                               \
  [[maybe_unused]] static const bool fe_registered_##T = ::fe::RegisterType<T>(#T, &fe_register_fill_##T); \
  static void fe_register_fill_##T([[maybe_unused]] ::fe::TypeBuilder<T>& t)
