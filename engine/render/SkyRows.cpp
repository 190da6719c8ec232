/*
 * Samples view rays row by row from the top and keeps the lowest row where one points above the
 * ground-colour bound.
 */
#include "engine/render/SkyRows.h"

#include <algorithm>

namespace fe {

float SkyLowestNdcY(const glm::mat4& invViewProj, glm::vec3 camPos) {
  constexpr int kRows = 64;
  constexpr float kMargin = 0.01f;
  float lowest = 1;
  bool any = false;
  for (int r = 0; r <= kRows; ++r) {
    const float y = 1 - 2.f * static_cast<float>(r) / kRows;
    for (float x : {-1.f, -0.5f, 0.f, 0.5f, 1.f}) {
      const glm::vec4 far = invViewProj * glm::vec4(x, y, 1, 1);
      const glm::vec3 ray = glm::vec3(far) / far.w - camPos;
      const float len = glm::length(ray);
      if (len > 0 && ray.y / len > kSkyGroundT - kMargin) {
        lowest = y;
        any = true;
        break;
      }
    }
  }
  // Rows are 2 / 64 = 0.03125 apart, so a lowest hit at 0 returns -0.03125.
  return any ? std::max(-1.f, lowest - 2.f / kRows) : 1.f;
}

}  // namespace fe
