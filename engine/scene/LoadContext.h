#pragma once
#include <functional>
#include <string>

namespace fe {

class Component;
class SceneObject;

// What a field loader needs from the scene loader: link paths resolve after
// every object of the file exists.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // Resolve `path` (optionally "path#Component") later; `apply` gets the
  // object and the named component (or null when no # part was given).
  virtual void deferLink(const std::string& path, std::function<void(SceneObject*, Component*)> apply) = 0;
};

}  // namespace fe
