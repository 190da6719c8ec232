#include "game/course/LandmarkShape.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace fe::test {
namespace {

// A ring of a custom mesh is irregular when its nearest point to its middle
// is nearer than this share of its farthest: a jittered polygon, not a
// regular one.
constexpr float kIrregular = 0.9f;
// The foot is wider than the top by at least this much.
constexpr float kWiderFoot = 1.15f;

// Whether some ring of a custom mesh (its points at one height) has an
// irregular outline, measured as drawn: scaled by its size.
bool IrregularOutline(const MeshRenderer& r) {
  if (r.mesh != "custom") return false;
  std::map<float, std::vector<glm::vec2>> rings;
  for (const glm::vec3& p : r.vertices) rings[p.y].push_back(glm::vec2(p.x * r.size.x, p.z * r.size.z));
  for (const auto& [y, pts] : rings) {
    if (pts.size() < 5) continue;
    glm::vec2 lo = pts[0], hi = pts[0];
    for (const glm::vec2& p : pts) lo = glm::min(lo, p), hi = glm::max(hi, p);
    const glm::vec2 mid = (lo + hi) * 0.5f;
    float farthest = 0;
    for (const glm::vec2& p : pts) farthest = std::max(farthest, glm::distance(p, mid));
    // A cap's middle point lies at the height of its rim: not part of the outline.
    float nearest = farthest;
    for (const glm::vec2& p : pts)
      if (const float d = glm::distance(p, mid); d > 0.25f * farthest) nearest = std::min(nearest, d);
    if (farthest > 1e-3f && nearest < kIrregular * farthest) return true;
  }
  return false;
}

}  // namespace

std::string PlainLandmark(const SceneObject& piece) {
  const auto parts = piece.GetComponentsInChildren<MeshRenderer>();
  std::vector<glm::vec3> world;
  bool irregular = false;
  for (const MeshRenderer* r : parts) {
    const MeshData mesh = BuildMesh(*r, nullptr);
    const glm::mat4 m = glm::scale(r->transform().localToWorld(), RequestFor(*r).scale);
    for (const glm::vec3& p : mesh.positions) world.push_back(glm::vec3(m * glm::vec4(p, 1)));
    irregular = irregular || IrregularOutline(*r);
  }
  if (world.empty()) return {};
  float bottom = world[0].y, top = world[0].y;
  for (const glm::vec3& p : world) bottom = std::min(bottom, p.y), top = std::max(top, p.y);
  if (top < kLandmarkHeight) return {};
  if (parts.size() < 3) return fmt::format("rises {:.0f} m as one block of {} part(s)", top, parts.size());
  if (!irregular) return fmt::format("rises {:.0f} m with no part of an irregular outline", top);
  // The horizontal reach from the piece's axis in its lowest and highest
  // tenth: a mesa's foot spreads, its cap is stepped in.
  const glm::vec3 axis = piece.transform().localToWorld()[3];
  float foot = 0, cap = 0;
  const float band = (top - bottom) * 0.1f;
  for (const glm::vec3& p : world) {
    const float reach = glm::length(glm::vec2(p.x - axis.x, p.z - axis.z));
    if (p.y <= bottom + band) foot = std::max(foot, reach);
    if (p.y >= top - band) cap = std::max(cap, reach);
  }
  if (foot < kWiderFoot * cap)
    return fmt::format("rises {:.0f} m with a foot of {:.1f} m round no wider than its top's {:.1f} m", top, foot, cap);
  return {};
}

}  // namespace fe::test
