/*
 * Turns a MeshRenderer's geometry into collision triangles. The physics system asks for them when
 * it builds a mesh collider that has no vertices and keeps them in the collider, so later renderer
 * changes are not followed.
 */
#include "engine/physics/ColliderMesh.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace fe {

void RibbonTriangles(const std::vector<glm::vec3>& points, float width, bool loop, std::vector<glm::vec3>& vertices,
                     std::vector<int>& indices) {
  vertices.clear();
  indices.clear();
  const size_t n = points.size();
  if (n < 2) return;
  for (size_t i = 0; i < n; ++i) {
    // An open end stands in for its missing neighbour, so its heading comes from one segment.
    const glm::vec3 prev = (i > 0) ? points[i - 1] : (loop ? points[n - 1] : points[i]);
    const glm::vec3 next = (i + 1 < n) ? points[i + 1] : (loop ? points[0] : points[i]);
    glm::vec3 dir = next - prev;
    dir.y = 0;
    const float l = glm::length(dir);
    // Repeated points or a purely vertical step leave no level heading, so +z is used.
    dir = l > 1e-6f ? dir / l : glm::vec3(0, 0, 1);
    const glm::vec3 right(dir.z, 0, -dir.x);  // x right, z forward
    vertices.push_back(points[i] - right * (width * 0.5f));
    vertices.push_back(points[i] + right * (width * 0.5f));
  }
  const size_t quads = loop ? n : n - 1;
  for (size_t q = 0; q < quads; ++q) {
    // The modulo closes a ring: with 4 points, quad 3 joins vertices 6 and 7 to 0 and 1.
    const int a = static_cast<int>(2 * q), b = static_cast<int>(2 * ((q + 1) % n));
    indices.insert(indices.end(), {a, b, a + 1, a + 1, b, b + 1});
  }
}

void MeshFromRenderer(const MeshCollider& c, std::vector<glm::vec3>& v, std::vector<int>& ix) {
  v.clear();
  ix.clear();
  auto* mr = c.GetComponent<MeshRenderer>();
  if (!mr) return;
  if (mr->mesh == "custom") {
    v = mr->vertices;
    ix = mr->indices;
  } else if (mr->mesh == "ribbon") {
    RibbonTriangles(mr->points, mr->width, mr->loop, v, ix);
  } else if (mr->mesh == "plane") {
    const glm::vec3 h = mr->size * 0.5f;
    v = {{-h.x, 0, -h.z}, {h.x, 0, -h.z}, {h.x, 0, h.z}, {-h.x, 0, h.z}};
    ix = {0, 2, 1, 0, 3, 2};
  } else if (mr->mesh == "box") {
    const glm::vec3 h = mr->size * 0.5f;
    // Bits 0, 1 and 2 of i choose the x, y and z sides: corner 5 is (+x, -y, +z).
    for (int i = 0; i < 8; ++i) v.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    ix = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1, 2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
  }
}

}  // namespace fe
