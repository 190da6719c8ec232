#pragma once
#include <string>

#include "engine/core/Ref.h"

namespace fe {

class SceneObject;
class Transform;
class Collider;
struct TypeInfo;

// A script or engine part attached to a SceneObject.
//
// Lifecycle contract (the one place it is written down; tests/engine/core/
// LifecycleTest.cpp checks it as tables of scenarios):
//   Awake       once, when the object is first active in the hierarchy.
//   OnEnable    every time the component becomes enabled and active in the
//               hierarchy; activating an already active object runs nothing.
//   Start       once, before the component's first Update.
//   Update      every frame while enabled and active.
//   OnDisable   every time it stops being enabled and active (also on destroy).
//   OnDestroy   when destroyed, only if Awake ran.
//   OnTriggerEnter  a collider entered this object's trigger volume.
//   OnGUI       the immediate-mode GUI pass, every frame while enabled.
// Scene load: Awake+OnEnable for every active component (object order,
// parents before children), then Start for all of them, before the first
// Update. An object created or activated during a frame gets Awake/OnEnable
// at once, Start and its first Update in the next frame. A scene swap runs
// every OnDisable, then every OnDestroy of the old scene (the old scene's
// name is still the active one), then makes the new scene active, then its
// Awake/OnEnable, then Start.
// Destroying: while an object's OnDisable/OnDestroy steps run it is dying:
// it no longer activates, moves or wakes what is added to it, and whatever
// those steps add to it (or to a scene being swapped out) never wakes and is
// destroyed with it. Refs read absent once the steps are over.
// Any step may create, activate, deactivate or destroy objects; the frame
// loop's phase order is in World.h.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  SceneObject& gameObject() const { return *object_; }
  SceneObject* object() const { return object_; }
  Transform& transform() const;
  const std::string& name() const;
  const TypeInfo& type() const { return *type_; }
  bool hasType() const { return type_ != nullptr; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnGUI() {}

 private:
  friend class SceneObject;
  friend class World;
  friend struct TypeInfo;

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered, OnDisable not yet
  bool destroyed_ = false;
  bool dying_ = false;  // its OnDisable/OnDestroy steps are running
  long enableFrame_ = -1;

  void markDestroyed() {
    destroyed_ = true;
    releaseLife();
  }
};

}  // namespace fe

// GetComponent's body needs the whole SceneObject.
#include "engine/core/SceneObject.h"
