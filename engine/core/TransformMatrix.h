#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fe {

// translate(position) * mat4_cast(rotation) * scale(scale), bit for bit the
// matrix the three full 4x4 products give (signed zeros included), built
// entry by entry instead.
glm::mat4 ComposeTRS(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale);

// At least the most the matrix stretches any length (its spectral norm), and
// no more than its Frobenius norm; exactly it, to a hair, where its columns
// stand square to one another (a rotation with a scale along each axis, what
// most placements are). Non-finite entries give a non-finite bound.
float MostStretch(const glm::mat3& m);

}  // namespace fe
