#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// A mini map picture drawn from a course's path track seen from above: a line
// of dots along the track, fitted into this element's rect with one uniform
// scale and no rotation (world x to picture x, world z to picture y), and its
// children "P1" and "P2" placed where the world "Points/P1" and "Points/P2"
// fall on it. Drawn when first shown, so only the picture in use is built.
class TrackMapPicture : public fe::Component {
 public:
  // The scene object (name or path) whose PathTrack is drawn; empty: the
  // track the player's cart "DollyCart1" rides.
  std::string trackName;
  int dots = 90;
  float dotSize = 7;
  float margin = 14;  // canvas units kept free at each side
  fe::Color lineColor{1, 1, 1, 0.9f};
  fe::Color startColor{0.2f, 0.9f, 0.3f, 1};

  void OnEnable() override;

  // Picture point (canvas units, relative to this element's centre) of a
  // world point, once drawn.
  glm::vec2 MapPoint(const glm::vec3& world) const;
  bool drawn() const { return drawn_; }
  float scale() const { return scale_; }

 private:
  void Draw();
  fe::SceneObject* Dot(const char* name, glm::vec2 at, float size, const fe::Color& color);

  bool drawn_ = false;
  glm::vec2 worldCentre_{0};
  float scale_ = 1;
};
