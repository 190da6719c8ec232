#pragma once
#include <glm/glm.hpp>

namespace fe {

// The sun's view for its shadow map: an orthographic box along the light,
// `radius` metres either side of `focus` across the light and `depth`
// metres deep (the focus in the middle), so that whatever stands within the
// square casts into the map. The box moves across the light in whole texels
// of the map (`mapSize` texels a side): a shadow's edge then falls on the
// same texels from frame to frame as the camera moves, and does not crawl.
glm::mat4 SunViewProj(glm::vec3 lightDirection, glm::vec3 focus, float radius, float depth, int mapSize);

}  // namespace fe
