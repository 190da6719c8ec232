#include "engine/render/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace fe {

Camera* Camera::main() {
  World* w = World::Current();
  return w ? MainOf(w->activeScene()) : nullptr;
}

Camera* Camera::MainOf(const Scene& scene) {
  for (auto* o : scene.AllObjects()) {
    if (o->tag() != "MainCamera") continue;
    if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

}  // namespace fe

using fe::Camera;
FE_REGISTER(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("skyTop", &Camera::skyTop)
      .Field("skyHorizon", &Camera::skyHorizon);
}
