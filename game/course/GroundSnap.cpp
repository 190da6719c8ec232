/*
 * Moves an object onto the surface its downward ray hits, changing only its world y.
 */
#include "game/course/GroundSnap.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

bool SnapToGround(fe::Transform& tr) {
  const glm::vec3 up = tr.up();
  fe::RaycastHit hit;
  // Starting one unit up also finds ground the origin has sunk slightly below.
  if (!fe::Physics::Raycast(tr.position() + up, -up, hit)) return false;
  glm::vec3 p = tr.position();
  if (p.y == hit.point.y) return true;  // already standing there: leave the tree clean
  p.y = hit.point.y;
  tr.setPosition(p);
  return true;
}
