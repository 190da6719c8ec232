#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"

namespace fe {

class PhysicsSystem;

// A collision volume on its object, mirrored into the world's collision
// world while it is enabled and its object is active. The object's layer
// is the collider's layer (ray casts skip kIgnoreRaycastLayer). A trigger
// reports colliders that enter it through OnTriggerEnter on its object.
// Sizes are in the object's local units; the object's scale applies.
class Collider : public Component {
 public:
  bool isTrigger = false;
  glm::vec3 center{0, 0, 0};

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsSystem;
  PhysicsSystem* system_ = nullptr;
  bool moved_ = false;  // static until its object first moves
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

// Triangles in the object's local space. Left empty, they come from a
// MeshRenderer on the same object ("custom", "ribbon", "plane" or "box")
// when the collider joins the world. Change them in code, then Refresh().
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;
  std::vector<int> indices;

  void Refresh();

 private:
  friend class PhysicsSystem;
  int version_ = 0;
};

}  // namespace fe
