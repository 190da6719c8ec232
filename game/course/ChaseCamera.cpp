/*
 * Moves this object's transform toward a goal worked out from the target's position and heading,
 * then turns it to look at the target. Start and Update share Follow and differ only in the blend:
 * 1 lands on the goal at once, less covers that share of the remaining gap.
 */
#include "game/course/ChaseCamera.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"

void ChaseCamera::Start() {
  if (!target) {
    fe::log::From(*this, "no target to follow; the camera stays where it is");
    return;
  }
  Follow(1);
}

void ChaseCamera::Update() {
  // Frame-rate independent: the same glide at 30 and at 120 frames a second.
  Follow(1 - std::exp(-followRate * fe::Time::deltaTime()));
}

void ChaseCamera::Follow(float blend) {
  if (!target) return;
  const fe::Transform& t = target->transform();
  glm::vec3 forward = t.forward();
  forward.y = 0;
  if (glm::dot(forward, forward) < 1e-8f) return;  // looking straight up or down: keep the last placement
  forward = glm::normalize(forward);
  // Level and at right angles to forward: heading +z (0, 0, 1) gives +x (1, 0, 0).
  const glm::vec3 right{forward.z, 0, -forward.x};
  const glm::vec3 goal = t.position() + right * offset.x + glm::vec3(0, offset.y, 0) + forward * offset.z;
  fe::Transform& tr = transform();
  tr.setPosition(glm::mix(tr.position(), goal, blend));
  // Aimed after the move, since the direction depends on the new position.
  tr.LookAt(t.position() + glm::vec3(0, lookHeight, 0));
}

FE_REGISTER(ChaseCamera) {
  t.Field("target", &ChaseCamera::target)
      .Field("offset", &ChaseCamera::offset)
      .Field("lookHeight", &ChaseCamera::lookHeight)
      .Field("followRate", &ChaseCamera::followRate);
}
