#include "engine/render/Camera.h"

#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace fe {

Camera* Camera::main() {
  World* w = World::Current();
  if (!w) return nullptr;
  for (auto* o : w->activeScene().AllObjects()) {
    if (o->tag() != "MainCamera" || !o->activeInHierarchy()) continue;
    if (auto* c = o->GetComponent<Camera>(); c && c->enabled()) return c;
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
