/*
 * Keeps an object placed on a track by a distance along it. Assigning the distance normalizes it
 * and moves the transform at once, so loading, switching tracks and the per-frame advance need no
 * separate placement step.
 */
#include "engine/path/PathCart.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistration.h"

namespace fe {

PathCart::Position& PathCart::Position::operator=(float v) {
  // NaN or infinity would survive later additions, so it restarts at 0.
  if (!std::isfinite(v)) v = 0;
  PathTrack* t = cart_->track.get();
  value_ = t ? t->Normalize(v) : v;
  cart_->ApplyPlacement();
  return *this;
}

void PathCart::SetTrack(PathTrack* t) {
  track = t;
  // Not a no-op: the assignment normalizes the old distance for the new track and moves the object
  // there.
  position = position.get();
}

void PathCart::ApplyPlacement() {
  PathTrack* t = track.get();
  if (!t || !object() || gameObject().isDestroying()) return;
  // The value may have been stored while no track was set, hence not yet normalized.
  position.value_ = t->Normalize(position.value_);
  glm::vec3 point, tangent;
  t->PlacementAt(position.value_, point, tangent);
  Transform& tr = transform();
  tr.setPosition(point);
  tr.setRotation(LookRotation(tangent));
}

void PathCart::Update() {
  if (!track) return;
  // Speed 3 over a 0.5 s frame adds 1.5; a negative speed runs backwards.
  if (speed != 0) position += speed * Time::deltaTime();
}

// The distance loads and dumps as a plain number.
template <>
struct FieldTraits<PathCart::Position> {
  static constexpr FieldKind kind = FieldKind::Number;
  static void load(PathCart::Position& p, const nlohmann::json& j, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number");
    p = j.get<float>();
  }
  static nlohmann::json dump(const PathCart::Position& p) { return p.get(); }
};

}  // namespace fe

using fe::PathCart;
FE_REGISTER(PathCart) {
  t.Field("track", &PathCart::track).Field("position", &PathCart::position).Field("speed", &PathCart::speed);
}
