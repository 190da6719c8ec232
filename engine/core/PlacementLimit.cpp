/*
 * Finds the first object of a scene whose world placement is not finite or exceeds a limit.
 */
#include "engine/core/PlacementLimit.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace fe {
namespace {

bool within(const glm::vec3& v, float limit) {
  // Finiteness needs its own test: NaN compares false with any limit, and infinity is not greater
  // than an infinite limit.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(v[i]) || std::fabs(v[i]) > limit) return false;
  return true;
}

}  // namespace

const SceneObject* FirstPlacedBeyond(const Scene& scene, float limit) {
  for (const SceneObject* o : scene.AllObjects()) {
    const Transform& t = o->transform();
    const glm::quat q = t.rotation();
    const bool rotationFinite = std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
    if (!rotationFinite || !within(t.position(), limit) || !within(t.lossyScale(), limit)) return o;
  }
  return nullptr;
}

}  // namespace fe
