#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace fe {

class MeshCollider;

// Triangles of the MeshRenderer on the collider's object, in its local
// space: "custom" as given, "ribbon" as the flat strip it draws, "plane" and
// "box" as their generated shapes. Leaves the lists empty for other meshes.
void MeshFromRenderer(const MeshCollider& c, std::vector<glm::vec3>& vertices, std::vector<int>& indices);

// The flat strip of `width` along `points` (closed into a ring when `loop`),
// two vertices a point: left then right of the path, across its heading.
void RibbonTriangles(const std::vector<glm::vec3>& points, float width, bool loop, std::vector<glm::vec3>& vertices,
                     std::vector<int>& indices);

}  // namespace fe
