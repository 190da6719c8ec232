#include "engine/render/Camera.h"

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"

namespace fe {

Camera* Camera::main() {
  World* w = World::Current();
  return w ? MainOf(w->activeScene()) : nullptr;
}

Camera* Camera::MainOf(const Scene& scene) {
  // The answer stands while the tree does (objects, their tags and activity,
  // components and whether they are enabled): most frames ask again.
  thread_local const Scene* askedScene = nullptr;
  thread_local unsigned long askedTree = 0;
  thread_local Camera* answer = nullptr;
  const unsigned long tree = SceneObject::treeVersion();
  if (askedScene == &scene && askedTree == tree) return answer;
  answer = nullptr;
  for (auto* o : scene.AllObjects()) {
    if (o->tag() != "MainCamera") continue;
    if (auto* c = o->GetComponent<Camera>(); c && c->isActiveAndEnabled()) {
      answer = c;
      break;
    }
  }
  askedScene = &scene;
  askedTree = tree;
  return answer;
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
