/*
 * Picks, at compile time, how a field is read from and written to JSON by its C++ type. Each load
 * checks the JSON value and throws FieldError on a misfit, and dump writes a form that load
 * accepts. A link is not resolved in load: it leaves a callback with the LoadContext, which fills
 * the Ref through its address, so the field must stay where it is until then. Lists hand each
 * element to the traits of its own type, and links and lists also have remap, which swaps targets
 * through a RemapTable.
 */
#pragma once
#include <cmath>
#include <glm/glm.hpp>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/PlacementLimit.h"
#include "engine/core/Ref.h"
#include "engine/core/RemapTable.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/LoadContext.h"

// How a member type maps to a field kind and to JSON, for loading, copying,
// remapping and dumping.
namespace fe {

class Component;
class SceneObject;

// A scene or prefab value that does not fit its field.
struct FieldError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A real number of a scene file: finite and within kMaxPlacement (a
// position, an angle, a scale, a size, a speed alike).
float SceneReal(const nlohmann::json& j);

// Declared but not defined, so a field whose type has no specialisation fails to compile. The
// second parameter exists for the enable_if conditions below.
template <class V, class = void>
struct FieldTraits;

// bool counts as arithmetic in C++, so it is shut out here and gets its own specialisation.
template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_arithmetic_v<V> && !std::is_same_v<V, bool>>> {
  static constexpr FieldKind kind = FieldKind::Number;
  static void load(V& v, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number");
    if constexpr (std::is_integral_v<V>) {
      // get<int>() would truncate 2.5 and wrap 1e20 or -1 silently.
      const double d = j.get<double>();
      if (d != std::floor(d)) throw FieldError("expected a whole number");
      // digits leaves out the sign bit. For int it is 31, so top is 2147483648 and values from
      // -2147483648 to 2147483647 pass; for an unsigned type the lower bound is 0. Comparing with
      // max + 1 avoids max itself, which a double cannot hold exactly for 64-bit types.
      const double top = std::ldexp(1.0, std::numeric_limits<V>::digits);  // max + 1, exact
      if (d >= top || d < (std::is_signed_v<V> ? -top : 0.0)) throw FieldError("number out of range");
      // A whole number written as 2.0 is converted from the double. A JSON integer is read again
      // as V, because above 2^53 the double may have been rounded.
      v = j.is_number_float() ? static_cast<V>(d) : j.get<V>();
    } else {
      v = static_cast<V>(SceneReal(j));
    }
  }
  static nlohmann::json dump(const V& v) { return v; }
};

template <class V>
struct FieldTraits<V, std::enable_if_t<std::is_enum_v<V>>> {
  static constexpr FieldKind kind = FieldKind::Number;
  static void load(V& v, const nlohmann::json& j, LoadContext&) {
    // Stricter than the number fields: 2.0 is refused here, since it is not stored as a JSON
    // integer.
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
    // The numbers 0 and 1 are not taken for false and true.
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

// Shared by the vector fields, which differ only in N; a shorter or longer array is refused rather
// than padded or cut.
template <int N>
struct VecTraits {
  template <class Vec>
  static void load(Vec& v, const nlohmann::json& j) {
    if (!j.is_array() || j.size() != N) throw FieldError("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
      if (!j[i].is_number()) throw FieldError("expected numbers in the array");
      v[i] = SceneReal(j[i]);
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
  // The braces make a JSON array. Alpha is written even when it is 1, and load takes the four
  // numbers back.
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
      r.reset();
      return;
    }
    if (!j.is_string()) throw FieldError("expected a link path");
    // The callback keeps this address, so whatever holds the Ref must not move or go away before
    // the links are resolved. The path is copied into the callback because the JSON value may be
    // gone by then.
    Ref<T>* slot = &r;
    const std::string path = j.get<std::string>();
    ctx.deferLink(path, [slot, path](SceneObject* obj, Component* named) {
      if constexpr (std::is_base_of_v<SceneObject, T>) {
        (void)named;
        slot->reset(obj);
      } else {
        // A component named by the link must itself be a T; there is no falling back to another
        // one on the object. With none named, ComponentOn looks for a T on the object.
        T* t = named ? dynamic_cast<T*>(named) : ComponentOn<T>(obj);
        if (!t) throw FieldError("link " + path + ": the object has no such component");
        slot->reset(t);
      }
    });
  }
  static nlohmann::json dump(const Ref<T>& r) {
    return r ? nlohmann::json(LinkPathOf(r.get())) : nlohmann::json(nullptr);
  }
  // A target without an entry in the table is kept as it is. The static_cast is unchecked, so the
  // table must pair each object with one of the same type.
  static void remap(Ref<T>& r, const RemapTable& t) {
    if (auto* o = t.find(r.get())) r.reset(static_cast<T*>(o));
  }
};

template <class V>
struct FieldTraits<std::vector<V>> {
  static constexpr FieldKind kind = FieldKind::List;
  static void load(std::vector<V>& v, const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_array()) throw FieldError("expected a list");
    // Cleared first so that resize makes fresh elements: a link is filled only later and would
    // otherwise hold its old target until then.
    v.clear();
    v.resize(j.size());  // stable addresses for deferred links
    for (size_t i = 0; i < j.size(); ++i) FieldTraits<V>::load(v[i], j[i], ctx);
  }
  static nlohmann::json dump(const std::vector<V>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& e : v) a.push_back(FieldTraits<V>::dump(e));
    return a;
  }
  // Compiled only where it is called, so a list of numbers, whose traits have no remap, can still
  // use load and dump.
  static void remap(std::vector<V>& v, const RemapTable& t) {
    for (auto& e : v) FieldTraits<V>::remap(e, t);
  }
};

// True for a Ref and for a list of Refs, the two forms matched below; other types fall to this
// default.
template <class V>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
template <class T>
struct IsRef<std::vector<Ref<T>>> : std::true_type {};

}  // namespace fe
