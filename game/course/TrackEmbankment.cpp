#include "game/course/TrackEmbankment.h"

#include <algorithm>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/TrackRoad.h"

void TrackEmbankment::Awake() {
  auto* mr = GetComponent<fe::MeshRenderer>();
  const auto* roadMesh = road ? road->GetComponent<fe::MeshRenderer>() : nullptr;
  if (!mr || !roadMesh) {
    fe::log::From(*this, "needs a road (a TrackRoad with its MeshRenderer) and a MeshRenderer on this object");
    return;
  }
  std::vector<glm::vec3> pts;
  for (const glm::vec3& p : road->Points())
    pts.push_back(transform().InverseTransformPoint(road->transform().TransformPoint(p)));
  const bool closed = road->Closed();
  const size_t n = pts.size();
  if (n < 2) return;
  const float roadHalf = roadMesh->width / 2, half = roadHalf + shoulder;
  // The top's middle lies wholly under the road: only a strip reaching
  // kUnderRoad in under each edge is kept, so no gap opens at the edge (on a
  // road narrower than that the two strips meet in the middle).
  const float inner = std::max(0.f, roadHalf - kUnderRoad);
  // Six corners a cross-section: left foot, left top, left under the road,
  // right under the road, right top, right foot.
  std::vector<glm::vec3> v;
  glm::vec3 side(1, 0, 0);
  for (size_t i = 0; i < n; ++i) {
    // Sideways as the road's ribbon takes it, so the bank lies square under it.
    const glm::vec3 prev = i > 0 ? pts[i - 1] : (closed ? pts[n - 1] : pts[i]);
    const glm::vec3 next = i + 1 < n ? pts[i + 1] : (closed ? pts[0] : pts[i]);
    const glm::vec3 s = glm::cross(glm::vec3(0, 1, 0), next - prev);
    if (glm::length(s) > 1e-6f) side = glm::normalize(s);
    const float top = pts[i].y - below, drop = std::max(0.f, top - base);
    const glm::vec3 mid(pts[i].x, top, pts[i].z);
    const glm::vec3 out = side * (half + drop * slope);
    v.insert(v.end(), {glm::vec3(mid.x - out.x, base, mid.z - out.z), mid - side * half, mid - side * inner,
                       mid + side * inner, mid + side * half, glm::vec3(mid.x + out.x, base, mid.z + out.z)});
  }
  std::vector<int> idx;
  auto quad = [&](int a, int b, int c, int d) { idx.insert(idx.end(), {a, b, c, a, c, d}); };
  const size_t sections = closed ? n : n - 1;
  for (size_t i = 0; i < sections; ++i) {
    const int a = static_cast<int>(kCorners * i), b = static_cast<int>(kCorners * ((i + 1) % n));
    for (int k = 0; k < kCorners - 1; ++k)
      if (k != kCorners / 2 - 1) quad(a + k, b + k, b + k + 1, a + k + 1);
  }
  mr->mesh = "custom";
  mr->vertices = std::move(v);
  mr->indices = std::move(idx);
  // The strips under the road's edges lie `below` it: far away depth cannot
  // tell the two apart, and the bank's green would flicker along the road.
  mr->depthPush = kDepthPush;
}

FE_REGISTER(TrackEmbankment) {
  t.Field("road", &TrackEmbankment::road)
      .Field("shoulder", &TrackEmbankment::shoulder)
      .Field("slope", &TrackEmbankment::slope)
      .Field("base", &TrackEmbankment::base)
      .Field("below", &TrackEmbankment::below);
}
