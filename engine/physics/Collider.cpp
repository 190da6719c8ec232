/*
 * Connects colliders and the static physics queries to the current world's PhysicsSystem, and
 * registers the collider types' fields. Enabling adds a collider to that system, disabling removes
 * it, and queries without a system find nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

namespace fe {

void Collider::OnEnable() {
  if (auto* s = PhysicsSystem::Of(World::Current())) s->Add(this);
}

void Collider::OnDisable() {
  // Uses the system the collider joined, not the current world's; it is null if none was joined or
  // that system has been destroyed.
  if (system_) system_->Remove(this);
}

// The next sync sees that the version differs from the built one and rebuilds the shape.
void MeshCollider::Refresh() { ++version_; }

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  auto* s = PhysicsSystem::Of(World::Current());
  return s && s->Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius) {
  auto* s = PhysicsSystem::Of(World::Current());
  return s ? s->OverlapSphere(center, radius) : std::vector<Collider*>{};
}

}  // namespace fe

namespace {
// The fields every collider shares, on the derived type's table.
template <class T>
fe::TypeBuilder<T>& Common(fe::TypeBuilder<T>& t) {
  // The casts turn pointers to Collider members into pointers to members of T.
  return t.Field("isTrigger", static_cast<bool T::*>(&fe::Collider::isTrigger))
      .Field("center", static_cast<glm::vec3 T::*>(&fe::Collider::center));
}
}  // namespace

using fe::BoxCollider;
using fe::MeshCollider;
using fe::SphereCollider;
FE_REGISTER(BoxCollider) { Common(t).Field("size", &BoxCollider::size); }
FE_REGISTER(SphereCollider) { Common(t).Field("radius", &SphereCollider::radius); }
FE_REGISTER(MeshCollider) {
  Common(t).Field("vertices", &MeshCollider::vertices).Field("indices", &MeshCollider::indices);
}
