#pragma once
#include <string>

namespace fe {
class SceneObject;
}  // namespace fe

namespace fe::test {

// Scenery that rises this far above the ground is a landmark the player
// sees from all over the course.
constexpr float kLandmarkHeight = 15;

// Why a piece of scenery that rises over kLandmarkHeight reads as a plain
// block rather than rock: too few parts, no part with an irregular outline
// (only the engine's round or square shapes, or a regular polygon), or no
// foot wider than its top. Empty when it is shaped, or not that high.
std::string PlainLandmark(const SceneObject& piece);

}  // namespace fe::test
