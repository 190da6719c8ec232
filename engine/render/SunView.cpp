#include "engine/render/SunView.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace fe {

glm::mat4 SunViewProj(glm::vec3 lightDirection, glm::vec3 focus, float radius, float depth, int mapSize) {
  const glm::vec3 dir = glm::normalize(lightDirection);
  // Any up that is not along the light; the map's rows follow it.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The view from the origin; the focus is snapped to whole texels in it.
  const glm::mat4 view = glm::lookAt(glm::vec3(0), dir, up);
  const float texel = 2 * radius / static_cast<float>(mapSize);
  glm::vec3 f = glm::vec3(view * glm::vec4(focus, 1));
  f.x = std::floor(f.x / texel) * texel;
  f.y = std::floor(f.y / texel) * texel;
  // The view looks down -z: the focus lies -f.z away, in the middle of the box.
  const glm::mat4 proj =
      glm::ortho(f.x - radius, f.x + radius, f.y - radius, f.y + radius, -f.z - depth / 2, -f.z + depth / 2);
  return proj * view;
}

}  // namespace fe
