#pragma once
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/SceneObject.h"

namespace fe {

class Collider;

struct RaycastHit {
  glm::vec3 point{0};
  glm::vec3 normal{0, 1, 0};
  float distance = 0;
  Collider* collider = nullptr;
};

// Queries on the current World's colliders. Each query first brings the
// collision world up to date, so it sees what moved earlier in the frame.
namespace Physics {
// Every layer but the one ray casts ignore.
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
// The nearest collider along the ray (trigger volumes included). A
// maxDistance of infinity reaches as far as any collider lies.
bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(), int layerMask = kDefaultRaycastLayers);
// Every collider (any layer, triggers too) that overlaps the sphere.
std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);
}  // namespace Physics

}  // namespace fe
