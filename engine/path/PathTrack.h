#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace fe {

// A smooth path through waypoints, measured in distance along it (path
// units = world units for an unscaled track object). Waypoints are local to
// the track's object. `shape` picks where the geometry comes from:
//   "points"  a centripetal Catmull-Rom curve through `waypoints` (no cusps or
//             loops between close points, unlike the uniform form);
//   "oval"    an athletics oval: two straights of `straight` along local z
//             joined by half circles of `radius`, run counter-clockwise seen
//             from above (infield on the runner's left), starting at the
//             beginning of the straight at x = +radius. Its length is exactly
//             2*straight + 2*pi*radius, so a lane's length is what the
//             rules say.
// Both are sampled once into an arc-length table, so a point or a tangent at
// a distance costs a binary search and a lerp.
class PathTrack : public Component {
 public:
  std::string shape = "points";
  std::vector<glm::vec3> waypoints;
  bool looped = false;
  float straight = 84.39f;
  float radius = 36.8f;
  // Table resolution: samples no farther apart than this along the path.
  float resolution = 0.25f;

  float length() const;
  // Local-space point and unit tangent at a distance (wrapped on a looped
  // track, clamped on an open one).
  glm::vec3 LocalPointAt(float distance) const;
  glm::vec3 LocalTangentAt(float distance) const;
  // World-space versions through the track object's placement.
  glm::vec3 PointAt(float distance) const;
  glm::vec3 TangentAt(float distance) const;
  // Both at once (one table look-up).
  void PlacementAt(float distance, glm::vec3& point, glm::vec3& tangent) const;
  // Brings a distance into the track's range: [0, length) looped, [0, length] open.
  float Normalize(float distance) const;
  // Evenly spaced local points along the whole path (for drawing it).
  std::vector<glm::vec3> LocalSamples(float spacing) const;

  // The oval's exact local point (and unit tangent) at a distance in
  // [0, 2*straight + 2*pi*radius]; shared with whatever draws the oval.
  static glm::vec3 OvalPoint(float straight, float radius, float distance, glm::vec3* tangent = nullptr);

  // Rebuilds the table; call after changing waypoints or the shape in code.
  void Rebuild();

  void Awake() override { Rebuild(); }

 private:
  struct Sample {
    float s;
    glm::vec3 p;
    glm::vec3 t;
  };
  void BuildFromPoints();
  void BuildOval();
  void EnsureBuilt() const;
  size_t SegmentAt(float s) const;
  size_t SearchSegment(float s) const;
  // The table step holding a distance and how far along it the distance lies.
  struct Span {
    const Sample* a;
    const Sample* b;
    float u;
  };
  Span SpanAt(float distance) const;

  std::vector<Sample> table_;
  float length_ = 0;
  bool built_ = false;
  mutable size_t lastSegment_ = 0;  // where the last look-up ended (main thread only)
};

}  // namespace fe
