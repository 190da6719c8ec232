/*
 * Checks scene numbers, parses colours and writes links as text for the field traits. Misfits
 * throw FieldError, and a colour is assigned only after all of it has parsed, so a failed load
 * leaves the old one in place.
 */
#include "engine/core/FieldTraits.h"

#include <fmt/format.h>

#include "engine/core/ColorText.h"
#include "engine/core/SceneObject.h"

namespace fe {

float SceneReal(const nlohmann::json& j) {
  const double d = j.get<double>();
  // Tested as a double, before the narrowing to float below.
  if (!WithinPlacement(d))
    throw FieldError(fmt::format("{} is {}; a scene's numbers lie within ±{:g}", d,
                                 std::isfinite(d) ? "out of range" : "not finite", kMaxPlacement));
  return static_cast<float>(d);
}

void FieldTraits<Color>::load(Color& c, const nlohmann::json& j, LoadContext&) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) throw FieldError("expected a colour #rrggbb or #rrggbbaa");
    const std::optional<Color> parsed = ColorFromHex(s);
    if (!parsed) throw FieldError("bad colour code " + s);
    c = *parsed;
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) throw FieldError("expected a colour [r, g, b(, a)]");
  // Alpha stays 1 when the array has three numbers.
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) throw FieldError("expected numbers in the colour");
    v[i] = SceneReal(j[i]);
  }
  c = {v[0], v[1], v[2], v[3]};
}

// A component is written as its object's path, "#" and its type name; null gives an empty text.
std::string LinkPathOf(const Object* target) {
  if (auto* o = dynamic_cast<const SceneObject*>(target)) return o->path();
  if (auto* c = dynamic_cast<const Component*>(target)) return c->object()->path() + "#" + c->type().name;
  return {};
}

}  // namespace fe
