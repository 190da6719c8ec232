#pragma once
// Steers a free runner along its road as a user holding the turn keys
// would: of the headings within 60° of its own whose next steps stay on a
// road collider, it takes the one nearest the end marker of the tile
// underfoot, and returns the input axis ("Horizontal") that turns toward it.
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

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

}  // namespace fe::test
