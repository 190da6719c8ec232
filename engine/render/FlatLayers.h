#pragma once
#include <glm/glm.hpp>
#include <vector>

namespace fe {

// Flat, level pieces (a ground plane, a track, the lines and prints on it)
// that lie a few millimetres over one another cannot be told apart by the
// depth test far away, so the lower ones are pushed back a step each. Only
// pieces that overlap seen from above form such a stack: a footprint on a
// slope is no layer under the one laid a step higher up the road, and pushing
// it back would sink it under the road it lies on.
struct FlatPiece {
  float level;   // world height
  glm::vec2 lo;  // world x, z bounds
  glm::vec2 hi;
};

// Pieces closer in height than this may be ordered wrongly by the depth test.
inline constexpr float kFlatStackGap = 0.1f;

// The layer of each piece, for pieces sorted from the highest level down: 0
// with no piece of the stack above it, else one more than the deepest layer
// of the overlapping pieces within kFlatStackGap above it. Pieces at the
// same level share their layer.
std::vector<int> FlatLayers(const std::vector<FlatPiece>& highestFirst);

}  // namespace fe
