#pragma once
#include "engine/core/SceneObject.h"

namespace fe {

// Deep copy of `original` and its subtree into the active scene: components
// through their registered fields, links that point inside the tree remapped
// to the copies (links outside stay). Without a parent the copy is a root at
// the original's world placement; with one it keeps the original's local
// placement under `parent`. The copy runs Awake/OnEnable at once when active.
SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);

template <class T>
T* Instantiate(const T* component, SceneObject* parent = nullptr) {
  SceneObject* copy = Instantiate(&component->gameObject(), parent);
  return copy ? copy->GetComponent<T>() : nullptr;
}

}  // namespace fe
