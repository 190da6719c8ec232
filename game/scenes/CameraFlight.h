#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"

// A slow flight round a point: the object circles `centre` at `radius` and
// `height`, `degreesPerSecond` of the circle a second, looking at the point.
// The home screen's backdrop camera.
class CameraFlight : public fe::Component {
 public:
  glm::vec3 centre{0, 0, 0};
  float radius = 60;
  float height = 18;
  float degreesPerSecond = 4;

  void Start() override { Place(); }
  void Update() override;

 private:
  void Place();
  float angle_ = 0;
};
