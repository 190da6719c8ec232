#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace fe {

class Collider;

// The World's collision world (Bullet, collision only; kept out of this
// header). Colliders join while enabled. Phase 7 of the frame syncs moved
// colliders and reports trigger entries: each trigger's overlaps this frame
// against last frame's, so an entry is reported once per new pair. A
// collider counts as static until its object first moves; pairs of two
// static colliders are never reported.
class PhysicsSystem : public WorldSystem {
 public:
  PhysicsSystem();
  ~PhysicsSystem() override;

  void Add(Collider* c);
  void Remove(Collider* c);
  // Brings the placement, size and layer of every collider on one of the
  // layers in `layerMask` up to date (a query needs no others).
  void Sync(int layerMask = -1);

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance, int layerMask);
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius);

  size_t colliderCount() const;
  // Pair tests past the bounds check so far (overlaps and triggers): what
  // the collision work costs, for tests and profiles.
  uint64_t narrowPhaseTests() const;

  void OnPhysics(World& w) override;

  static PhysicsSystem* Of(World* w);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fe
