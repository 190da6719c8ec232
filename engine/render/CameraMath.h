#pragma once
#include <glm/glm.hpp>

namespace fe {

class Camera;
class Transform;

// Our frame is left-handed (x right, y up, z forward); OpenGL's eye space is
// right-handed looking down -z. The view matrix mirrors z so scene values stay
// as written and the projection is the usual GL one.
glm::mat4 ViewMatrix(const Transform& camera);
glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
// Mirroring flips the winding, so front faces are clockwise in GL.
inline constexpr bool kFrontFaceClockwise = true;

// Pixel position from the top left of a `screen`-sized view; false when the
// point is behind the camera. `depth` gets the distance along the view axis.
bool WorldToScreen(const glm::mat4& viewProj, glm::vec3 world, glm::vec2 screen, glm::vec2& out,
                   float* depth = nullptr);

// True when the box from `lo` to `hi`, taken to clip space by `mvp`, lies
// wholly outside one side of the view: no part of it can show.
bool BoxOutsideView(const glm::mat4& mvp, glm::vec3 lo, glm::vec3 hi);

}  // namespace fe
