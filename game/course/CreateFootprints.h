#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Lays a footprint where the runner's foot collider "CubeFootL" or
// "CubeFootR" enters this object's trigger volume; each lives ten seconds.
// The volume and the feet belong on the ignore-ray-cast layer, or the
// runner's ground snapping would stand on them.
class CreateFootprints : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> footprintL;
  fe::Ref<fe::SceneObject> footprintR;
  fe::Ref<fe::SceneObject> dollyCart1;  // the player's runner object

  static constexpr float kLifetime = 10.f;

  void OnTriggerEnter(fe::Collider* other) override;

 private:
  void Lay(const fe::Ref<fe::SceneObject>& templ, const glm::vec3& localPos, const glm::vec3& localScale);
};
