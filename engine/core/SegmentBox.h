#pragma once
#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace fe {

// Narrows [t0, t1] to where the segment from + d * t lies inside the box
// lo..hi (slab by slab); false when no part of it does. An axis along which
// the segment barely moves (under 1e-9) only checks that it starts inside.
inline bool ClipSegmentToBox(const glm::vec3& from, const glm::vec3& d, const glm::vec3& lo, const glm::vec3& hi,
                             float& t0, float& t1) {
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-9f) {
      if (from[k] < lo[k] || from[k] > hi[k]) return false;
      continue;
    }
    float u = (lo[k] - from[k]) / d[k], v = (hi[k] - from[k]) / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace fe
