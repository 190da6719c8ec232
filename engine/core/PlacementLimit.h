#pragma once
#include <cmath>
#include <glm/glm.hpp>

namespace fe {

class Scene;
class SceneObject;

// The largest coordinate, angle (degrees), scale, size or speed a scene file
// may give, and the farthest from the origin (or the largest scale) any of
// its objects may end up in the world. Past it a float's steps grow towards
// metres, squared distances head for overflow, and beyond the float range
// values turn into infinities and then NaN: the world would vanish.
inline constexpr float kMaxPlacement = 1e7f;

inline bool WithinPlacement(double v) { return std::isfinite(v) && std::fabs(v) <= kMaxPlacement; }

// The first object (in hierarchy order) whose world position or scale is not
// finite or passes `limit`, or whose rotation is not finite; null when none.
// `limit` infinite: finiteness alone.
const SceneObject* FirstPlacedBeyond(const Scene& scene, float limit);

}  // namespace fe
