#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Mesh.h"

namespace fe {

class Scene;
class MeshRenderer;
class Camera;

struct DrawItem {
  const MeshRenderer* renderer;
  MeshRequest mesh;
  glm::mat4 model;
  Color color;
  bool unlit;
};

// Everything one frame of 3D drawing needs, read from the scene; the drawing
// backend only turns it into GL calls.
struct FrameSetup {
  const Camera* camera = nullptr;  // null: a default view from behind the origin
  glm::mat4 view{1}, proj{1};
  glm::vec3 cameraPosition{0};
  glm::vec3 cameraForward{0, 0, 1};  // unit; fog grows with depth along it
  Color skyTop{0.36f, 0.62f, 0.95f, 1}, skyHorizon{0.82f, 0.9f, 0.98f, 1};
  glm::vec3 lightDirection{0.3f, -0.8f, 0.5f};  // the way the light travels
  Color lightColor{1, 0.97f, 0.9f, 1};
  float lightIntensity = 1;
  Color ambient{0.45f, 0.5f, 0.58f, 1};
  Color fogColor{0.8f, 0.88f, 0.96f, 1};
  float fogStart = 80, fogEnd = 400;
  float time = 0;  // game seconds: moving surface patterns (water) follow the game's clock
  std::vector<DrawItem> items;
};

// The main camera of `scene`: the first active, enabled Camera tagged
// "MainCamera", else the first active enabled Camera; null when none.
const Camera* MainCameraOf(const Scene& scene);

// Collects what `scene` shows at `screen` pixels: renderers that are enabled,
// on active objects and `visible`; the first active Light.
FrameSetup BuildFrame(const Scene& scene, glm::vec2 screen);

}  // namespace fe
