#pragma once
#include "engine/core/Component.h"

// Lays the road of a course along the PathTrack on the same object: fills the
// object's ribbon MeshRenderer with the track's curve (so the road follows
// the smooth path the carts ride, not the straight lines between waypoints)
// and refreshes its MeshCollider, which the runners' ground snapping stands on.
class TrackRoad : public fe::Component {
 public:
  float spacing = 2;   // between ribbon points along the track
  float lift = 0.02f;  // above the curve, so the runners' feet meet the surface

  void Awake() override;
};
