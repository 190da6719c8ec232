/*
 * Builds the GL view and projection matrices for a Camera, and tests points and boxes in the clip
 * space they lead to. The tests take an already multiplied matrix and rely on clip w being the
 * distance along the view axis.
 */
#include "engine/render/CameraMath.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace fe {

glm::mat4 ViewMatrix(const Transform& cam) {
  const glm::mat4 camToWorld = glm::translate(glm::mat4(1), cam.position()) * glm::mat4_cast(cam.rotation());
  return glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(camToWorld);
}

glm::mat4 ProjectionMatrix(const Camera& c, float aspect) {
  // The limits keep the projection finite: a field of view of 180 degrees or equal clip distances
  // would break its divisions.
  const float fov = std::clamp(c.fieldOfView, 1.f, 179.f);
  const float nearClip = std::max(c.nearClip, 1e-4f);
  const float farClip = std::max(c.farClip, nearClip * 1.001f);
  return glm::perspective(glm::radians(fov), std::max(aspect, 1e-4f), nearClip, farClip);
}

bool WorldToScreen(const glm::mat4& viewProj, glm::vec3 world, glm::vec2 screen, glm::vec2& out, float* depth) {
  const glm::vec4 clip = viewProj * glm::vec4(world, 1);
  if (depth) *depth = clip.w;
  if (clip.w <= 1e-5f) return false;
  const glm::vec2 ndc = glm::vec2(clip) / clip.w;
  out = {(ndc.x * 0.5f + 0.5f) * screen.x, (0.5f - ndc.y * 0.5f) * screen.y};
  return true;
}

bool BoxOutsideView(const glm::mat4& mvp, glm::vec3 lo, glm::vec3 hi) {
  int outside[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 8; ++k) {
    const glm::vec4 c = mvp * glm::vec4(k & 1 ? hi.x : lo.x, k & 2 ? hi.y : lo.y, k & 4 ? hi.z : lo.z, 1);
    outside[0] += c.x < -c.w;
    outside[1] += c.x > c.w;
    outside[2] += c.y < -c.w;
    outside[3] += c.y > c.w;
    outside[4] += c.z < -c.w;
    outside[5] += c.z > c.w;
  }
  // All eight corners must be beyond the same side. Corners spread over different sides give
  // false, since the box may still cross the view.
  for (int n : outside)
    if (n == 8) return true;
  return false;
}

}  // namespace fe
