#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A camera rig that follows a walker from behind and above: it glides to
// `offset` in the target's frame (x right, y up, z forward, on the target's
// heading only: the rig does not pitch or roll with it) and looks at the
// point `lookHeight` above the target. `followRate` is how fast it closes
// the gap (per second); the first frame puts it in place at once.
class ChaseCamera : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> target;
  glm::vec3 offset{0, 2.2f, -4.5f};
  float lookHeight = 1.3f;
  float followRate = 4;

  void Start() override;
  void Update() override;

 private:
  void Follow(float blend);
};
