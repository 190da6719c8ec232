#pragma once
// Steers a free runner along its road as a user holding the turn keys
// would: of the headings within 60° of its own whose next steps stay on a
// road collider, it takes the one nearest the end marker of the tile
// underfoot, and returns the input axis ("Horizontal") that turns toward it.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/course/RoleRun.h"

namespace fe::test {

inline float TrailAxis(const Transform& runner) {
  const glm::vec3 pos = runner.position();
  const glm::vec3 f = runner.forward();
  const float heading = std::atan2(f.x, f.z);
  glm::vec3 target = pos + f * 10.f;
  RaycastHit hit;
  if (Physics::Raycast(pos + runner.up(), -runner.up(), hit))
    if (const SceneObject* tile = hit.collider->gameObject().parent())
      if (const SceneObject* end = tile->FindChild("CubeEnd"))
        target = end->transform().position() + end->transform().forward() * 3.f;
  const glm::vec3 to = target - pos;
  float wanted = glm::degrees(std::atan2(to.x, to.z) - heading);
  wanted = std::remainder(wanted, 360.f);
  float best = wanted, bestGap = 1e9f;
  for (float a = -60; a <= 60; a += 5) {
    const float h = heading + glm::radians(a);
    const glm::vec3 dir(std::sin(h), 0, std::cos(h));
    if (!RoleRun::OnRoad(pos + dir * 1.f) || !RoleRun::OnRoad(pos + dir * 2.5f)) continue;
    if (std::abs(a - wanted) < bestGap) {
      bestGap = std::abs(a - wanted);
      best = a;
    }
  }
  return std::clamp(best / 15.f, -1.f, 1.f);
}

// A user on a treadmill who looks only at the arrows on the ground: it
// holds straight, and only while a bend's arrow lies within `reach` metres
// ahead does it turn, the way the arrow points, so as to face that way by the
// time it gets there.
class ArrowPilot {
 public:
  static constexpr float kReach = 20.f;
  // The arrows laid so far (new tiles bring new ones: call it now and then).
  void Refresh(const Scene& scene, const std::string& name = "BendArrow") {
    arrows_.clear();
    for (SceneObject* o : scene.AllObjects())
      if (o->name() == name) arrows_.emplace_back(o);
  }
  // The input axis for this frame: `unitsPerSecond` is the runner's walk,
  // `degreesPerSecond` the turn a full axis gives.
  float Axis(const Transform& runner, float unitsPerSecond, float degreesPerSecond) const {
    const glm::vec3 pos = runner.position(), f = runner.forward();
    const SceneObject* nearest = nullptr;
    float nearestDistance = kReach, ahead = 0;
    for (const auto& a : arrows_) {
      if (!a || !a->activeInHierarchy()) continue;
      glm::vec3 to = a->transform().position() - pos;
      to.y = 0;
      const float d = glm::length(to);
      if (d < nearestDistance && glm::dot(to, f) > 0) {
        nearestDistance = d;
        ahead = glm::dot(to, f);
        nearest = a.get();
      }
    }
    if (!nearest || unitsPerSecond <= 0) return 0;
    const glm::vec3 af = nearest->transform().forward();
    const float diff = std::remainder(glm::degrees(std::atan2(af.x, af.z) - std::atan2(f.x, f.z)), 360.f);
    // Facing the arrow's way by the time it is abeam, not only when on it.
    const float seconds = std::max(ahead / unitsPerSecond, 1.f / 60);
    return std::clamp(diff / seconds / degreesPerSecond, -1.f, 1.f);
  }

 private:
  std::vector<Ref<SceneObject>> arrows_;
};

}  // namespace fe::test
