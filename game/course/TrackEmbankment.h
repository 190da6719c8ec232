#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class TrackRoad;

// The ground that carries a road over its climbs: a bank under the road
// whose top lies just under the road's surface, `shoulder` wider on either
// side, and whose sides fall `slope` metres outwards per metre down to the
// height `base` (a little under the ground it rises from). Filled into the
// custom MeshRenderer on this object, once, from the road's own points, so
// it follows the curve the road is laid on wherever the road goes. The top's
// middle, hidden under the road, is left out (drawing it would cost a pixel's
// work for every pixel of road).
class TrackEmbankment : public fe::Component {
 public:
  fe::Ref<TrackRoad> road;
  float shoulder = 0.6f;
  float slope = 1.8f;
  float base = -0.45f;
  float below = 0.03f;  // the bank's top under the road's surface

  // Corners of a cross-section, and how far the kept top reaches in under
  // each edge of the road.
  static constexpr int kCorners = 6;
  static constexpr float kUnderRoad = 1.f;
  // Steps of depth the bank is drawn behind where it lies (MeshRenderer::depthPush).
  static constexpr int kDepthPush = 4;

  void Awake() override;
};
