#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/scene/SceneLoader.h"

namespace fe {

class World;

// A background load. Progress runs 0 -> 0.9 over predictable frames (one
// step per frame), stops at 0.9 while activation is held, and the scene
// replaces the current one at the end of the first frame in which activation
// is allowed; isDone is true from then on.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  bool failed() const { return failed_; }

 private:
  friend class SceneManager;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  int buildIndex = -1;
  std::string file;
  std::shared_ptr<std::optional<nlohmann::json>> parsed;  // filled by the loader thread
  std::shared_ptr<std::string> error;
  std::thread worker;
  std::shared_ptr<std::atomic<bool>> ready;
};

class SceneManager {
 public:
  SceneManager(World& world, std::string contentDir);
  ~SceneManager();

  const std::string& contentDir() const { return loader_.contentDir(); }
  // The build list: content/build.json { "scenes": ["Loading", "S1_...", ...] }.
  const std::vector<std::string>& buildList();
  int sceneCountInBuild() { return static_cast<int>(buildList().size()); }
  int IndexOf(const std::string& name);
  std::string FileOf(const std::string& name) const;

  std::string activeSceneName() const;

  // Replace the scene at the end of this frame (or at once when no frame is
  // running). A bad index or a wrong file is logged and the scene stays.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  // Load and activate now, outside the frame loop (app start, tests).
  bool LoadSceneNow(const std::string& nameOrFile);
  bool LoadSceneNow(int buildIndex);

  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  // Frame loop hooks.
  void AdvanceAsync();
  void ProcessPending();

  const SceneLoader& loader() const { return loader_; }

  // After a scene became the active one (its Start steps have run), with
  // its name: the line protocol's "event scene NAME".
  Event<const std::string&> onSceneActivated;

  static SceneManager& Get();

 private:
  std::unique_ptr<Scene> build(const std::string& name, int index);
  bool activate(std::unique_ptr<Scene> s);

  World& world_;
  SceneLoader loader_;
  std::vector<std::string> build_;
  bool buildRead_ = false;
  std::optional<std::pair<std::string, int>> pending_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
};

}  // namespace fe
