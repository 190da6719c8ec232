#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace fe {

class Scene;

// A view into the scene. The main camera is the active one tagged "MainCamera".
class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.1f;
  float farClip = 1000;
  Color skyTop{0.36f, 0.62f, 0.95f, 1};
  Color skyHorizon{0.82f, 0.9f, 0.98f, 1};

  static Camera* main();  // of the active scene
  static Camera* MainOf(const Scene& scene);
};

}  // namespace fe
