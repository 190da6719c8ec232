#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fe {

// translate(position) * mat4_cast(rotation) * scale(scale), bit for bit the
// matrix the three full 4x4 products give (signed zeros included), built
// entry by entry instead.
glm::mat4 ComposeTRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

}  // namespace fe
