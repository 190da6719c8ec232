#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/path/PathTrack.h"

// Lays the road of a course along a PathTrack: fills the object's ribbon
// MeshRenderer with the track's curve (so the road follows the smooth path
// the carts ride, not the straight lines between waypoints) and refreshes its
// MeshCollider, which the runners' ground snapping stands on. A stretch of
// another object's track makes a piece laid on a road (a patch of soft
// ground that keeps footprints, with a trigger of the same shape).
class TrackRoad : public fe::Component {
 public:
  // The track to follow; empty: the PathTrack on this object.
  fe::Ref<fe::PathTrack> track;
  // The stretch to lay: `length` from `from` along the track; a length of 0
  // lays the whole track, closed when the track is looped.
  float from = 0;
  float length = 0;
  float spacing = 2;   // between ribbon points along the track
  float lift = 0.02f;  // above the curve, so the runners' feet meet the surface
  // "lines": white lines painted on the road, a solid one near each edge and
  // a dashed one down the middle (children EdgeLineL, EdgeLineR and
  // CentreLine, on the layer ray casts skip); empty: none.
  std::string markings;
  // Metres right of the track (as it runs) the dashed line is painted: off
  // the running line, between the lanes, where the field is not centred on it.
  float centreOffset = 0;

  // The points the ribbon runs through, in this object's space; empty
  // without a track.
  std::vector<glm::vec3> Points() const;
  // Whether the ribbon closes into a ring.
  bool Closed() const;

  void Awake() override;

 private:
  const fe::PathTrack* Track() const;
  void PaintLines(const std::vector<glm::vec3>& pts, bool closed, float width);
};
