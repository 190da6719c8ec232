/*
 * Sorts the triangles of one drawn frame into a grid over x and z, then answers vertical line
 * queries from it. The constructor does all the building and At only reads, so later changes to
 * the scene do not show. Renderers are kept as plain pointers, so the scene has to outlive this
 * object.
 */
#include "game/course/DrawnSurfaces.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace fe::test {

DrawnSurfaces::DrawnSurfaces(const Scene& scene, const std::function<bool(const MeshRenderer&)>& keep) {
  const FrameSetup frame = BuildFrame(scene, {1280, 720});
  for (const DrawItem& d : frame.items) {
    if (!keep(*d.renderer)) continue;
    const MeshData mesh = BuildMesh(*d.renderer, nullptr);
    const int item = static_cast<int>(items_.size());
    items_.push_back(d.renderer);
    auto world = [&](uint32_t i) { return glm::vec3(d.model * glm::vec4(mesh.positions[i], 1)); };
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const Triangle tri{world(mesh.indices[t]), world(mesh.indices[t + 1]), world(mesh.indices[t + 2]), item};
      const int index = static_cast<int>(triangles_.size());
      triangles_.push_back(tri);
      const float x0 = std::min({tri.a.x, tri.b.x, tri.c.x}), x1 = std::max({tri.a.x, tri.b.x, tri.c.x});
      const float z0 = std::min({tri.a.z, tri.b.z, tri.c.z}), z1 = std::max({tri.a.z, tri.b.z, tri.c.z});
      // Floor and not a plain cast, which would put -3 and 3 into the same cell 0; floor gives -1
      // and 0.
      const int cx0 = static_cast<int>(std::floor(x0 / kCell)), cx1 = static_cast<int>(std::floor(x1 / kCell));
      const int cz0 = static_cast<int>(std::floor(z0 / kCell)), cz1 = static_cast<int>(std::floor(z1 / kCell));
      // A span of 8 by 8 cells still goes into the grid, 9 by 8 does not. A triangle is filed in
      // one place or the other, so no query tests it twice.
      if ((cx1 - cx0 + 1) * (cz1 - cz0 + 1) > kMaxCells) {
        wide_.push_back(index);
        continue;
      }
      for (int cx = cx0; cx <= cx1; ++cx)
        for (int cz = cz0; cz <= cz1; ++cz) cells_[Key(cx, cz)].push_back(index);
    }
  }
}

std::vector<DrawnSurfaces::Hit> DrawnSurfaces::At(float x, float z) const {
  std::vector<Hit> hits;
  auto test = [&](int index) {
    const Triangle& t = triangles_[static_cast<size_t>(index)];
    // Barycentric coordinates of (x, z) in the triangle seen from above.
    const glm::vec2 a(t.a.x, t.a.z), b(t.b.x, t.b.z), c(t.c.x, t.c.z), p(x, z);
    const float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (std::abs(det) < 1e-9f) return;  // seen edge on: a vertical face adds no height of its own
    // Dividing by the signed area makes the winding irrelevant. With corners (0,0), (4,0), (0,4)
    // and the point (1,1), u and v are both 4/16 = 0.25; corner heights of 0, 2 and 4 then give
    // 1.5.
    const float u = ((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) / det;
    const float v = ((b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y)) / det;
    if (u < 0 || v < 0 || u + v > 1) return;
    const float y = t.a.y + u * (t.b.y - t.a.y) + v * (t.c.y - t.a.y);
    const MeshRenderer* r = items_[static_cast<size_t>(t.item)];
    // One entry per mesh: further triangles of the same renderer, such as its underside, only
    // raise the top.
    for (Hit& h : hits)
      if (h.renderer == r) {
        h.top = std::max(h.top, y);
        return;
      }
    hits.push_back({r, y});
  };
  if (auto it = cells_.find(Key(static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(z / kCell))));
      it != cells_.end())
    for (int i : it->second) test(i);
  for (int i : wide_) test(i);
  return hits;
}

}  // namespace fe::test
