/*
 * Keeps the object tree, its change counters and the lifecycle calls in step. Structural changes
 * go through attach, detach, adoptChild and SetParent, which update the links and then call
 * treeChanged. SetActive, SetParent, attach and setEnabled hand over to World only in a live
 * scene, after the new state is stored, so callbacks see the finished change.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace fe {

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(this) {}
SceneObject::~SceneObject() = default;

// Say the count goes from 7 to 8 at object B under A. B gets self and subtree 8, A only subtree 8.
// changedSince(7) is then true for A, for B and for B's children, which see B's self version, but
// false for B's siblings.
void SceneObject::treeChanged(SceneObject* at) {
  const unsigned long v = ++treeVersion_;
  if (!at) return;
  at->selfVersion_ = v;
  for (SceneObject* o = at; o; o = o->parent_) o->subtreeVersion_ = v;
}

bool SceneObject::changedSince(unsigned long version) const {
  if (subtreeVersion_ > version) return true;
  for (const SceneObject* o = parent_; o; o = o->parent_)
    if (o->selfVersion_ > version) return true;
  return false;
}

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed_ || o->dying_) return false;
  return true;
}

namespace {
bool inLiveScene(const SceneObject* o) { return o->scene() && o->scene()->isLive() && World::Current(); }
}  // namespace

void SceneObject::SetActive(bool active) {
  // Returning early on an unchanged state keeps callbacks from running twice.
  if (isDestroying() || activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  treeChanged(this);
  const bool nowActive = activeInHierarchy();
  // Under an inactive ancestor both values are false: the flag is stored for later and no callback
  // runs.
  if (wasActive == nowActive || !inLiveScene(this)) return;
  if (nowActive)
    World::Get().runActivation(this);
  else
    World::Get().runDeactivation(this);
}

std::vector<SceneObject*> SceneObject::childrenView() const {
  std::vector<SceneObject*> v;
  v.reserve(children_.size());
  for (auto& c : children_) v.push_back(c.get());
  return v;
}

void SceneObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->setSceneRecursive(s);
}

// Hands ownership to the caller, who must place the object in another list or it is deleted.
// Returns null when no parent or scene list holds it. scene_ is left unchanged.
std::unique_ptr<SceneObject> SceneObject::detach() {
  std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
  if (parent_)
    list = &parent_->children_;
  else if (scene_)
    list = &scene_->roots_;
  if (!list) return nullptr;
  for (auto it = list->begin(); it != list->end(); ++it) {
    if (it->get() == this) {
      auto owned = std::move(*it);
      list->erase(it);
      // Must come before parent_ is cleared, since the walk up parent_ is what marks the old
      // ancestors.
      treeChanged(this);  // itself and the parent it leaves
      parent_ = nullptr;
      return owned;
    }
  }
  return nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorld) {
  if (newParent == parent_ || newParent == this || isDestroying()) return;
  if (newParent && newParent->isDestroying()) {
    log::Line("SetParent: refused, the new parent of " + name_ + " is destroyed");
    return;
  }
  // A cycle would make each walk up parent_ endless and leave the subtree owning itself.
  for (auto* p = newParent; p; p = p->parent_)
    if (p == this) {
      log::Line("SetParent: refused, " + name_ + " would become its own ancestor");
      return;
    }
  // Runs while the object still hangs under its old parent, whose placement counts towards the
  // world placement to keep.
  if (keepWorld) transform_.rebaseTo(newParent ? &newParent->transform_ : nullptr);
  // Read before detaching, because the answer depends on the old ancestors. A move between two
  // active parents therefore runs no callbacks.
  const bool wasActive = activeInHierarchy();
  Scene* scene = scene_;
  auto owned = detach();
  if (!owned) return;
  if (newParent) {
    owned->parent_ = newParent;
    owned->setSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(owned));
    treeChanged(this);
  } else if (scene) {
    scene->AddRoot(std::move(owned));
  }
  transform_.parentChanged();
  const bool nowActive = activeInHierarchy();
  if (wasActive != nowActive && inLiveScene(this)) {
    if (nowActive)
      World::Get().runActivation(this);
    else
      World::Get().runDeactivation(this);
  }
}

void SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
  child->parent_ = this;
  child->setSceneRecursive(scene_);
  child->transform().parentChanged();
  children_.push_back(std::move(child));
  treeChanged(children_.back().get());
}

SceneObject* SceneObject::FindChild(std::string_view n) const {
  for (auto& c : children_)
    if (!c->destroyed_ && c->name_ == n) return c.get();
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view p) const {
  const SceneObject* cur = this;
  // A path without parts returns this object itself, unlike Scene::FindPath, which returns null.
  for (auto part : SplitPath(p)) {
    cur = cur->FindChild(part);
    if (!cur) return nullptr;
  }
  return const_cast<SceneObject*>(cur);
}

std::string SceneObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

Component* SceneObject::attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  // Both back pointers are set before goLive, so lifecycle code can use them. The type is kept by
  // address and must outlive the component, as the statics in TypeInfo::Of<T> do.
  c->object_ = this;
  c->type_ = &type;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  treeChanged(this);
  if (inLiveScene(this)) World::Get().goLive(raw);
  return raw;
}

Component* SceneObject::AddComponentByType(const TypeInfo& type) {
  if (!type.create) return nullptr;
  return attach(type.create(), type);
}

Component* SceneObject::GetComponentByTypeName(std::string_view n) const {
  // Matches the exact registered name; a base type's name does not find a derived component,
  // though GetComponent<T> would.
  for (auto& c : components_)
    if (!c->destroyed_ && c->type_ && c->type_->name == n) return c.get();
  return nullptr;
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
  return !destroyed_ && enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
  if (enabled_ == e || destroyed_) return;
  enabled_ = e;
  // Accepts a null object_, so a component can be switched before it is attached; only the global
  // count then moves.
  SceneObject::treeChanged(object_);
  if (!object_ || !inLiveScene(object_)) return;
  if (e)
    World::Get().goLive(this);
  else
    World::Get().goDead(this);
}

}  // namespace fe
