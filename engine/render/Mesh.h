#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace fe {

class MeshRenderer;

// Triangles with one normal per corner. Generated shapes have their own
// corners per face (flat normals); data meshes share corners as given.
// Winding: for every triangle, cross(b - a, c - a) points outward.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<uint32_t> indices;
  std::vector<glm::vec2> uvs;  // one per position for a textured mesh, else empty
  bool empty() const { return indices.empty(); }
};

namespace mesh {
// Shapes inside the unit cube centred at the origin. Round shapes are
// low-poly by default: faceted like the rest of the game, and few enough
// triangles for a crowd of runners on a software renderer.
MeshData Box();
MeshData Plane();  // at y = 0, facing +y
MeshData Sphere(int segments = 12, int rings = 6);
MeshData Cylinder(int segments = 12);  // axis along y
MeshData Cone(int segments = 12);      // axis along y, the point at the top
// Axis along y, radius 0.5, total height `height` (at least 1: two caps).
MeshData Capsule(float height, int segments = 12, int capRings = 3);
// A strip `width` wide along `points`, facing up; closed when `loop`.
// Repeated points are skipped; fewer than two distinct points give nothing.
MeshData Ribbon(const std::vector<glm::vec3>& points, float width, bool loop);
// Raw triangles on the given corners (normals averaged over the faces that
// share a corner); triangles with an index out of range are dropped and
// reported in `error`.
MeshData Custom(const std::vector<glm::vec3>& vertices, const std::vector<int>& indices, std::string* error);

// The same picture with every triangle on its own three corners, which
// carry its face normal (so it can be lit once per corner); the UVs go with
// their corners, triangles without area are dropped.
MeshData FaceCorners(const MeshData& m);

bool IsKnownShape(const std::string& name);
}  // namespace mesh

// What a MeshRenderer draws: meshes with equal keys are equal, so the drawing
// backend builds and uploads each one once. `scale` is applied on top of the
// object's placement.
struct MeshRequest {
  std::string key;
  glm::vec3 scale{1, 1, 1};
  bool doubleSided = false;  // open shapes are seen from both sides
};
MeshRequest RequestFor(const MeshRenderer& r);
MeshData BuildMesh(const MeshRenderer& r, std::string* error);
// "" when a textured renderer's picture can be drawn (or it has none);
// otherwise why it is left out.
std::string TextureProblem(const MeshRenderer& r);

}  // namespace fe
