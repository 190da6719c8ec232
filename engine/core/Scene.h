#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneObject.h"

namespace fe {

// The objects of one loaded scene. Exactly one scene is active at a time;
// objects created at run time go into it.
class Scene {
 public:
  explicit Scene(std::string name = "Untitled") : name_(std::move(name)) {}
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  void setBuildIndex(int i) { buildIndex_ = i; }
  bool isActive() const { return active_; }
  // Active and not being torn down: only objects of a live scene run
  // lifecycle steps (objects made by OnDestroy during a swap never wake).
  bool isLive() const { return active_ && !closing_; }

  SceneObject* CreateRoot(std::string name);
  void AddRoot(std::unique_ptr<SceneObject> obj);
  const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }

  // A slash path from a root ("CanvasMain/TextTime"); inactive objects count.
  SceneObject* FindPath(std::string_view path) const;
  // Depth-first search by name among objects active in the hierarchy. A name
  // with slashes is a path from an active root whose every step is active.
  SceneObject* FindActive(std::string_view name) const;
  // Every object of the scene, pre-order.
  std::vector<SceneObject*> AllObjects() const;

 private:
  friend class World;
  friend class SceneObject;
  std::string name_;
  int buildIndex_ = -1;
  bool active_ = false;
  bool closing_ = false;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

std::vector<std::string_view> SplitPath(std::string_view path);

}  // namespace fe
