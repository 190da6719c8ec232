/*
 * Lets scene data fill, copy and inspect component members by name. FE_REGISTER makes a static
 * initializer call RegisterType, which hands a TypeBuilder to the fill function; each Field call
 * wraps one member pointer in closures over Component, and the FieldTraits picked by the member's
 * type does the JSON work. The finished TypeInfo lives in a static inside TypeInfo::Of<T>, and the
 * Registry keeps a pointer to it. Loading has two phases: plain values are stored at once, while
 * link paths go to LoadContext and are written later through the field's remembered address.
 */
#pragma once
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"

namespace fe {

// Declared only, because this header and SceneObject.h include each other; the templates below
// need the full classes only once they are instantiated.
class Component;
class SceneObject;

// An enum member reports Number, a Ref reports Link, and a std::vector reports List whatever its
// elements are.
enum class FieldKind { Number, Bool, Text, Vector, Color, Link, List };
const char* FieldKindName(FieldKind k);

// A scene or prefab value that does not fit its field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a field loader needs from the scene loader: link paths resolve after
// every object of the file exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolve `path` (optionally "path#Component") later; `apply` gets the
  // object and the named component (or null when no # part was given).
  virtual void deferLink(const std::string& path, std::function<void(SceneObject*, Component*)> apply) = 0;
};

// Instantiate's map from originals to copies.
struct RemapTable {
  std::map<const Object*, Object*> map;
  // Null means the object was not copied along; Ref remapping then leaves the link as it is.
  Object* find(const Object* o) const {
    auto it = map.find(o);
    return it == map.end() ? nullptr : it->second;
  }
};

// The closures cast the Component to the registered type without a check, so pass only a component
// whose TypeInfo holds this field.
struct FieldInfo {
  std::string name;
  FieldKind kind;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<void(Component&, const Component&)> copy;
  // Empty for every other kind, as is linkMissing, so test either before calling it.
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
  // Empty when the type cannot be default constructed; AddComponentByType then returns null.
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  // Child paths that the scene must provide below the component's object
  // (checked by --check-content).
  std::vector<std::string> requiredChildren;
  bool hasUpdate = false;
  bool hasGUI = false;
  // Stays false for a type reached only through Of<T>, whose name is then the typeid name and
  // whose field list is empty.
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
  // Points at the statics inside TypeInfo::Of<T> and owns nothing. std::less<> permits lookup by
  // string_view without building a std::string.
  std::map<std::string, TypeInfo*, std::less<>> byName_;
};

// ---- field traits: how a member type maps to a kind and to JSON ----

template <class V, class = void>
struct FieldTraits;

// The primary template has no definition, so registering a member of an unsupported type fails to
// compile.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static constexpr FieldKind kind = FieldKind::Number;
  static void load(V& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number");
    if constexpr (std::is_integral_v<V>) {
      // get<int>() would truncate 2.5 and wrap 1e20 or -1 silently.
      const double d = j.get<double>();
      if (d != std::floor(d)) throw FieldError("expected a whole number");
      // For int, digits is 31 and top is 2147483648: 2147483647 and -2147483648 pass, 2147483648
      // and -2147483649 are refused. An unsigned type takes 0 as its lower bound.
      const double top = std::ldexp(1.0, std::numeric_limits<V>::digits);  // max + 1, exact
      if (d >= top || d < (std::is_signed_v<V> ? -top : 0.0)) throw FieldError("number out of range");
      // 2.0 is accepted and becomes 2 through the double. An integer literal is read directly,
      // since a double would lose digits above 2^53.
      v = j.is_number_float() ? static_cast<V>(d) : j.get<V>();
    } else {
      v = j.get<V>();
    }
  }
  static nlohmann::json dump(const V& v) { return v; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
  static constexpr FieldKind kind = FieldKind::Number;
  static void load(V& v, const nlohmann::json& j, LoadContext&) {
    // Stricter than the arithmetic loader: 2.0 is refused here even though it is whole.
    if (!j.is_number_integer()) throw FieldError("expected an integer");
    const auto i = j.get<long long>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      throw FieldError("number out of range");
    v = static_cast<V>(static_cast<int>(i));
  }
  static nlohmann::json dump(const V& v) { return static_cast<int>(v); }
};

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static void load(bool& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_boolean()) throw FieldError("expected true or false");
    v = j.get<bool>();
  }
  static nlohmann::json dump(const bool& v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::Text;
  static void load(std::string& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_string()) throw FieldError("expected a text");
    v = j.get<std::string>();
  }
  static nlohmann::json dump(const std::string& v) { return v; }
};

template <int N>
struct VecTraits {
  template <class Vec>
  static void load(Vec& v, const nlohmann::json& j) {
    if (!j.is_array() || j.size() != N) throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) throw FieldError("expected numbers in the array");
      v[i] = j[i].get<float>();
    }
  }
  template <class Vec>
  static nlohmann::json dump(const Vec& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

template <>
struct FieldTraits<glm::vec2> {
  static constexpr FieldKind kind = FieldKind::Vector;
  static void load(glm::vec2& v, const nlohmann::json& j, LoadContext&) { VecTraits<2>::load(v, j); }
  static nlohmann::json dump(const glm::vec2& v) { return VecTraits<2>::dump(v); }
};
template <>
struct FieldTraits<glm::vec3> {
  static constexpr FieldKind kind = FieldKind::Vector;
  static void load(glm::vec3& v, const nlohmann::json& j, LoadContext&) { VecTraits<3>::load(v, j); }
  static nlohmann::json dump(const glm::vec3& v) { return VecTraits<3>::dump(v); }
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  // [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static void load(Color& c, const nlohmann::json& j, LoadContext&);
  // Writes four numbers even when alpha was left out of the data; load reads that form back.
  static nlohmann::json dump(const Color& c) { return {c.r, c.g, c.b, c.a}; }
};

std::string LinkPathOf(const Object* target);
template <class T>
T* ComponentOn(SceneObject* o);  // defined in SceneObject.h

template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldKind kind = FieldKind::Link;
  static void load(Ref<T>& r, const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) {
      // An explicit null clears the link at once and defers nothing.
      r.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a link path");
    // The deferred callback writes through this address, so the component, and any list holding
    // the Ref, must neither move nor go away before links resolve.
    Ref<T>* slot = &r;
    const std::string path = j.get<std::string>();
    ctx.deferLink(path, [slot, path](SceneObject* obj, Component* named) {
      if constexpr (std::is_base_of_v<SceneObject, T>) {
        (void)named;
        slot->reset(obj);
      } else {
        // With a "#Component" part the named component itself must be a T; without one the first T
        // on the object is taken. A mismatch throws when the link resolves, long after load has
        // returned.
        T* t = named ? dynamic_cast<T*>(named) : ComponentOn<T>(obj);
        if (!t) throw FieldError("link " + path + ": the object has no such component");
        slot->reset(t);
      }
    });
  }
  static nlohmann::json dump(const Ref<T>& r) {
    return r ? nlohmann::json(LinkPathOf(r.get())) : nlohmann::json(nullptr);
  }
  static void remap(Ref<T>& r, const RemapTable& t) {
    // Targets outside the copied set are not in the table and keep pointing at the original. The
    // static_cast relies on each copy having the same type as its original.
    if (auto* o = t.find(r.get())) r.reset(static_cast<T*>(o));
  }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void load(std::vector<V>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list");
    // Clearing first makes each element start fresh; otherwise a Ref element would show its old
    // target until its deferred link resolves.
    v.clear();
    v.resize(j.size());  // stable addresses for deferred links
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<V>::load(v[i], j[i], ctx);
  }
  static nlohmann::json dump(const std::vector<V>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldTraits<V>::dump(e));
    return a;
  }
  static void remap(std::vector<V>& v, const RemapTable& t) {
    for (auto& e : v) FieldTraits<V>::remap(e, t);
  }
};

// Picks the fields that get remap and linkMissing: a Ref or a flat list of Refs, not a list of
// lists.
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsRef<std::vector<Ref<T>>> : std::true_type {};

// ---- registration ----

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // `member` may be declared in a base class of T (fields shared by a family
  // of components).
  template <class V, class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Field(const std::string& name, V B::*inBase) {
    // For a member declared in a base, &Derived::speed has the type float Base::*, which is why B
    // is deduced apart from T. The pointer converts to a member of T here, so the closures need
    // only cast to T.
    V T::*member = inBase;
    FieldInfo f;
    f.name = name;
    f.kind = FieldTraits<V>::kind;
    f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
      FieldTraits<V>::load(static_cast<T&>(c).*member, j, ctx);
    };
    // Links are copied as they stand and still point at the source's targets until remap redirects
    // them.
    f.copy = [member](Component& dst, const Component& src) {
      static_cast<T&>(dst).*member = static_cast<const T&>(src).*member;
    };
    f.dump = [member](const Component& c) { return FieldTraits<V>::dump(static_cast<const T&>(c).*member); };
    if constexpr (IsRef<V>::value) {
      f.remap = [member](Component& c, const RemapTable& t) { FieldTraits<V>::remap(static_cast<T&>(c).*member, t); };
      f.linkMissing = [member](const Component& c) {
        const auto& v = static_cast<const T&>(c).*member;
        // Tells a single Ref, which has wasSet, from a vector of them. A link that was never set
        // does not count as missing; one bad element is enough for a list.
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
  // The overloads let a handler take its text by reference, by value or not at all; callers pass a
  // string in each case, and the last form ignores it.
  TypeBuilder& Method(const std::string& name, void (T::*fn)(std::string)) {
    info_.methods.push_back({name, [fn](Component& c, const std::string& a) { (static_cast<T&>(c).*fn)(a); }});
    return *this;
  }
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
TypeInfo& TypeInfo::Of() {
  // Built on the first call for each T and then shared, so RegisterType edits this same object and
  // the Registry's pointer to it stays valid.
  static TypeInfo info = [] {
    TypeInfo i;
    i.name = typeid(T).name();
    if constexpr (std::is_default_constructible_v<T>) {
      i.create = [] { return std::unique_ptr<Component>(new T()); };
    }
    // If T inherits Update untouched, &T::Update has the type void (Component::*)(). A declaration
    // in T or in a class between them changes that type, which sets the flag. The same test serves
    // OnGUI.
    i.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    i.hasGUI = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
    return i;
  }();
  return info;
}

// Meant to run once per type: Field and Method append without looking for duplicates, so a second
// run would list everything twice.
template <class T>
bool RegisterType(const char* name, void (*fill)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeInfo::Of<T>();
  info.name = name;
  info.registered = true;
  TypeBuilder<T> b(info);
  fill(b);
  // Added last, so the Registry receives the info with its name, fields and methods already in
  // place.
  Registry::Get().Add(info);
  return true;
}

}  // namespace fe

// In a .cpp: FE_REGISTER(MyComponent) { t.Field("speed", &MyComponent::speed); }
#define FE_REGISTER(T)                                                                                     \
  static void fe_register_fill_##T(::fe::TypeBuilder<T>& t);                                               \
  [[maybe_unused]] static const bool fe_registered_##T = ::fe::RegisterType<T>(#T, &fe_register_fill_##T); \
  static void fe_register_fill_##T([[maybe_unused]] ::fe::TypeBuilder<T>& t)

#include "engine/core/SceneObject.h"
