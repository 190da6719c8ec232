/*
 * Owns the root objects of a scene and looks objects up by path or name. Roots enter through
 * AddRoot, which links them to the scene before counting the tree change; lookups walk down from
 * the roots in order and hand out pointers the scene still owns.
 */
#include "engine/core/Scene.h"

namespace fe {

// Empty parts are dropped, so "/A//B/" gives "A" and "B", and "/" gives nothing. The views point
// into `path`, whose text must outlive them.
std::vector<std::string_view> SplitPath(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

Scene::~Scene() = default;

SceneObject* Scene::CreateRoot(std::string name) {
  auto obj = std::make_unique<SceneObject>(std::move(name));
  SceneObject* raw = obj.get();
  AddRoot(std::move(obj));
  return raw;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> obj) {
  obj->parent_ = nullptr;
  obj->setSceneRecursive(this);
  obj->transform().parentChanged();
  roots_.push_back(std::move(obj));
  // `obj` is empty after the move, so the new root is reached through the list. No activation runs
  // here; SetParent does that itself.
  SceneObject::treeChanged(roots_.back().get());
}

SceneObject* Scene::FindPath(std::string_view path) const {
  auto parts = SplitPath(path);
  if (parts.empty()) return nullptr;
  for (auto& r : roots_) {
    if (r->isDestroyed() || r->name() != parts[0]) continue;
    SceneObject* cur = r.get();
    for (size_t i = 1; cur && i < parts.size(); ++i) cur = cur->FindChild(parts[i]);
    // Roots may share a name: if the first "A" has no "B", "A/B" is still tried under the next
    // "A".
    if (cur) return cur;
  }
  return nullptr;
}

namespace {
SceneObject* findActiveIn(SceneObject* o, std::string_view name) {
  // Stopping at an inactive object skips its whole subtree, so checking activeSelf at each level
  // is enough.
  if (o->isDestroyed() || !o->activeSelf()) return nullptr;
  if (o->name() == name) return o;
  for (size_t i = 0; i < o->childCount(); ++i)
    if (auto* f = findActiveIn(o->child(i), name)) return f;
  return nullptr;
}
void collect(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (size_t i = 0; i < o->childCount(); ++i) collect(o->child(i), out);
}
}  // namespace

SceneObject* Scene::FindActive(std::string_view name) const {
  // "Menu" searches every level, while "/Menu" counts as a path and matches only a root.
  if (name.find('/') != std::string_view::npos) {
    auto parts = SplitPath(name);
    if (parts.empty()) return nullptr;
    for (auto& r : roots_) {
      if (r->isDestroyed() || !r->activeSelf() || r->name() != parts[0]) continue;
      SceneObject* cur = r.get();
      for (size_t i = 1; cur && i < parts.size(); ++i) {
        cur = cur->FindChild(parts[i]);
        if (cur && !cur->activeSelf()) cur = nullptr;
      }
      if (cur) return cur;
    }
    return nullptr;
  }
  for (auto& r : roots_)
    if (auto* f = findActiveIn(r.get(), name)) return f;
  return nullptr;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_)
    if (!r->isDestroyed()) collect(r.get(), out);
  return out;
}

}  // namespace fe
