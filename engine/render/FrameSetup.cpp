/*
 * Boils a scene and a screen size down to the plain data that one frame of drawing needs.
 * BuildFrame takes the camera from MainCameraOf, derives the view and projection, then walks the
 * objects once to find the light and collect the draw items. The items and the camera are raw
 * pointers into the scene, so the result must not outlive them.
 */
#include "engine/render/FrameSetup.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace fe {

const Camera* MainCameraOf(const Scene& scene) {
  if (const Camera* tagged = Camera::MainOf(scene)) return tagged;
  // No camera is tagged: draw from the first working one rather than nothing.
  for (auto* o : scene.AllObjects())
    if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

FrameSetup BuildFrame(const Scene& scene, glm::vec2 screen) {
  FrameSetup f;
  f.time = Time::time();
  // A screen without height would divide by zero, so it counts as 16:9.
  const float aspect = screen.y > 0 ? screen.x / screen.y : 16.f / 9.f;
  f.camera = MainCameraOf(scene);
  if (f.camera) {
    f.view = ViewMatrix(f.camera->transform());
    f.proj = ProjectionMatrix(*f.camera, aspect);
    f.cameraPosition = f.camera->transform().position();
    f.cameraForward = glm::normalize(f.camera->transform().forward());
    f.skyTop = f.camera->skyTop;
    f.skyHorizon = f.camera->skyHorizon;
  } else {
    // A default camera lends only its projection settings; f.camera stays null.
    Camera fallback;
    f.cameraPosition = {0, 2, -10};
    const glm::mat4 camToWorld = glm::translate(glm::mat4(1), f.cameraPosition);
    // The z mirror comes after the inverse, since GL looks down -z: the world origin becomes (0,
    // -2, 10), then (0, -2, -10), in front of the eye.
    f.view = glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(camToWorld);
    f.proj = ProjectionMatrix(fallback, aspect);
  }
  bool lightFound = false;
  for (auto* o : scene.AllObjects()) {
    if (o->isDestroyed() || !o->activeInHierarchy()) continue;
    if (!lightFound)
      if (auto* l = o->GetComponent<Light>(); l && l->isActiveAndEnabled()) {
        lightFound = true;
        f.lightDirection = glm::normalize(o->transform().forward());
        f.lightColor = l->color;
        f.lightIntensity = l->intensity;
        f.ambient = l->ambient;
        f.fogColor = l->fogColor;
        f.fogStart = l->fogStart;
        f.fogEnd = l->fogEnd;
      }
    for (auto& c : o->components()) {
      auto* r = dynamic_cast<const MeshRenderer*>(c.get());
      if (!r || !r->visible || !r->isActiveAndEnabled()) continue;
      DrawItem d{r, RequestFor(*r), {}, r->color, r->unlit};
      // Uses the request's scale, not r->size: a capsule has its length in the mesh already.
      d.model = glm::scale(o->transform().localToWorld(), d.mesh.scale);
      f.items.push_back(std::move(d));
    }
  }
  return f;
}

}  // namespace fe
