#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

// Lays a footprint where the runner's foot collider "CubeFootL" or
// "CubeFootR" enters this object's trigger volume; each lives ten seconds.
// The volume and the feet belong on the ignore-ray-cast layer, or the
// runner's ground snapping would stand on them.
//
// A print is the flat outline of a shoe's sole (forefoot and heel, whatever
// shape its template has), drawn in the template's colour, and fades into the zone's own colour (the ground it
// stands for) over the second half of its life.
class CreateFootprints : public fe::Component {
 public:
  fe::Ref<fe::SceneObject> footprintL;
  fe::Ref<fe::SceneObject> footprintR;
  fe::Ref<fe::SceneObject> dollyCart1;  // the player's runner object

  static constexpr float kLifetime = 10.f;
  static constexpr float kFadeFrom = 5.f;  // seconds after it is laid

  // The sole as a custom mesh: flat in the template's x-y plane, inside the
  // unit square (toes toward -y), drawn from both sides.
  static void ShapeAsSole(fe::MeshRenderer& r);
  // How far a print `age` seconds old has faded into the ground: 0 to 1.
  static float FadeAt(float age);

  void Update() override;
  void OnTriggerEnter(fe::Collider* other) override;

 private:
  struct Laid {
    fe::Ref<fe::MeshRenderer> renderer;
    fe::Color color;  // as laid
    float age = 0;
  };
  std::vector<Laid> laid_;
  void Lay(const fe::Ref<fe::SceneObject>& templ, const glm::vec3& localPos, const glm::vec3& localScale);
};
