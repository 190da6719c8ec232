#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace fe {

// A scene or prefab file that is wrong: which file, which object, why.
struct SceneError : std::runtime_error {
  SceneError(const std::string& file, const std::string& objectPath, const std::string& reason);
  std::string file, objectPath, reason;
};

// Scene files (JSON):
//   { "name": "S1", "objects": [ OBJECT, ... ] }
//   OBJECT = { "name": "...", "active": true, "tag": "MainCamera", "layer": 2,
//              "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//              "components": [ { "type": "Text", FIELD: VALUE, ... } ],
//              "children": [ OBJECT, ... ] }
//   or a prefab use: { "prefab": "WorkoutCanvas", "name": ..., placement,
//              "active": ..., "overrides": { "PATH#Type": { FIELD: VALUE },
//                                            "PATH": { "active": false,
//                                                      "name": "New", placement } } }
// Placement is local. Links are object paths, optionally "path#Type"; in a
// scene file they start at the scene's roots, in a prefab file at the
// prefab's root ("." is the root itself). Overrides are written in the scene,
// so their links are scene paths. An override's PATH is the prefab's own,
// before any rename. A link names objects as the file that writes it sees
// them: a prefab's own links keep their targets when an instance renames
// them, while the scene's links use the new names.
// Prefabs live in <content>/prefabs/NAME.json and hold one OBJECT; a prefab
// may use other prefabs.
class SceneLoader {
 public:
  explicit SceneLoader(std::string contentDir) : contentDir_(std::move(contentDir)) {}

  // The most objects one scene file may make, prefab instances included.
  static constexpr long kMaxObjects = 100000;

  // Builds a scene that is not active yet (no lifecycle step has run).
  std::unique_ptr<Scene> Load(const nlohmann::json& doc, const std::string& file) const;
  std::unique_ptr<Scene> LoadFile(const std::string& path) const;
  // As LoadFile, but a link that does not resolve is added to `broken` and
  // left unset instead of refusing the scene (the content check lists all).
  std::unique_ptr<Scene> LoadFileListingBrokenLinks(const std::string& path, std::vector<SceneError>& broken) const;
  static nlohmann::json ParseFile(const std::string& path);
  // Files ParseFile has read in this process, every thread's: a load reads
  // its scene and each prefab file once, however often it is placed.
  static long filesParsed();

  const std::string& contentDir() const { return contentDir_; }

 private:
  std::unique_ptr<Scene> build(const nlohmann::json& doc, const std::string& file,
                               std::vector<SceneError>* broken = nullptr) const;
  std::string contentDir_;
};

}  // namespace fe
