#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace fe {

class Scene;

// Layers: the physics ray casts skip kIgnoreRaycastLayer and nothing else.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kUILayer = 5;

class SceneObject : public Object {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) {
    name_ = std::move(n);
    treeChanged(this);
  }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) {
    tag_ = std::move(t);
    treeChanged(this);
  }
  int layer() const { return layer_; }
  void setLayer(int l) {
    layer_ = l;
    treeChanged(this);
  }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  // Runs OnEnable/OnDisable for every object of the subtree whose
  // active-in-hierarchy state changes; setting the current state runs nothing.
  void SetActive(bool active);

  SceneObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  size_t childCount() const { return children_.size(); }
  SceneObject* child(size_t i) const { return children_[i].get(); }
  // Raw view for walks that do not change the tree.
  std::vector<SceneObject*> childrenView() const;
  // Moves this object under `parent` (nullptr: a root of its scene). With
  // keepWorld the world placement stays; otherwise the local one does.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  // A slash path of child names below this object; inactive children count.
  SceneObject* Find(std::string_view path) const;
  SceneObject* FindChild(std::string_view name) const;
  std::string path() const;  // from the scene root, slash separated
  // Takes ownership of a detached object as the last child (no lifecycle
  // steps run; the caller activates).
  void adoptChild(std::unique_ptr<SceneObject> child);

  // Components.
  template <class T>
  T* AddComponent();
  Component* AddComponentByType(const TypeInfo& type);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  Component* GetComponentByTypeName(std::string_view name) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool isDestroyed() const { return destroyed_; }
  // Changes whenever any object is named, tagged, put on a layer, activated,
  // moved, added or destroyed, and whenever a component is added, enabled, disabled or
  // destroyed: lookups by name, tag or component may cache their answer
  // while it stays.
  static unsigned long treeVersion() { return treeVersion_.load(std::memory_order_relaxed); }
  // Whether anything that `treeVersion` counts changed, after `version`, for
  // this object: in its own subtree, or on the object or an ancestor itself
  // (activity, parent, name, tag, layer, components, destruction). Changes
  // elsewhere in the scene (a spark made, a footprint laid) do not count, so
  // what reads a subtree need not read it again for them.
  bool changedSince(unsigned long version) const;
  // Destroyed, or inside a destruction whose OnDisable/OnDestroy steps are
  // running: it no longer activates, takes new children or moves.
  bool isDestroying() const { return destroyed_ || dying_; }

 private:
  friend class Scene;
  friend class World;
  friend class Component;

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = kDefaultLayer;
  bool activeSelf_ = true;
  bool destroyed_ = false;
  bool dying_ = false;
  SceneObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;

  Component* attach(std::unique_ptr<Component> c, const TypeInfo& type);
  std::unique_ptr<SceneObject> detach();  // from parent or scene roots
  void setSceneRecursive(Scene* s);
  void markDestroyed() {
    destroyed_ = true;
    treeChanged(this);
    releaseLife();
  }
  // Counts a change of the tree at `at` (its own state or its children):
  // the version goes up and `at` and its ancestors take it. Null: no object
  // in particular (the count alone).
  static void treeChanged(SceneObject* at);
  // The tree's version when this object itself last changed, and when
  // anything in its subtree did.
  unsigned long selfVersion_ = 0, subtreeVersion_ = 0;
  // Atomic: a scene loading in the background builds its objects off the
  // main thread.
  inline static std::atomic<unsigned long> treeVersion_ = 0;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

template <class T>
T* SceneObject::GetComponent() const {
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& ch : children_)
    if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (auto& c : components_)
    if (!c->destroyed_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (auto& ch : children_) {
    auto sub = ch->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

}  // namespace fe

namespace fe {
template <class T>
T* ComponentOn(SceneObject* o) {
  return o->GetComponent<T>();
}
template <class T>
T* SceneObject::AddComponent() {
  return static_cast<T*>(attach(std::make_unique<T>(), TypeInfo::Of<T>()));
}
}  // namespace fe
