#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

namespace fe {
class MeshRenderer;
class Scene;
}  // namespace fe

namespace fe::test {

// What a scene draws, as world triangles, asked along vertical lines: which
// meshes a line at (x, z) meets and how high each one reaches there. Reads
// the same draw list and meshes the renderer gets, so it sees what a player
// sees, not what the generator meant.
class DrawnSurfaces {
 public:
  struct Hit {
    const MeshRenderer* renderer;
    float top;  // the highest point of that mesh on the line
  };

  // Every mesh the scene draws now for which `keep` says yes.
  DrawnSurfaces(const Scene& scene, const std::function<bool(const MeshRenderer&)>& keep);

  std::vector<Hit> At(float x, float z) const;

 private:
  struct Triangle {
    glm::vec3 a, b, c;
    int item;
  };
  static constexpr float kCell = 8;
  // Triangles wider than this many cells are asked on every line instead.
  static constexpr int kMaxCells = 64;
  std::vector<const MeshRenderer*> items_;
  std::vector<Triangle> triangles_;
  std::unordered_map<long long, std::vector<int>> cells_;
  std::vector<int> wide_;

  static long long Key(int cx, int cz) { return (static_cast<long long>(cx) << 32) ^ static_cast<unsigned>(cz); }
};

}  // namespace fe::test
