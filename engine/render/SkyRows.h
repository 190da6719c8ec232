#pragma once
#include <glm/glm.hpp>

namespace fe {

// Below this height of the (normalised) view ray the sky gradient is plain
// ground colour; the sky shader is given this bound.
inline constexpr float kSkyGroundT = -1.f / 6.f;

// The lowest NDC y from which up the sky can show more than its ground
// colour, for a view with inverse view-projection `invViewProj` seen from
// `camPos`; 1 when it shows nothing else anywhere. Below it a colour clear
// to the ground colour gives the same picture as drawing the sky. Sampled on
// a grid of rows and columns and then moved down a row, so it errs towards
// drawing more.
float SkyLowestNdcY(const glm::mat4& invViewProj, glm::vec3 camPos);

}  // namespace fe
