#pragma once
#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/SceneLoader.h"

namespace fe {

class World;

// The content folder `dir` names, or the build's own when it is empty.
std::string ResolveContentDir(const std::string& dir);

// A background load. The file is read and parsed, and its object tree built,
// off the main thread; activation (the creation and first-frame steps) runs
// on it, so the frames keep their pace while a big scene loads. Progress
// follows that work, a step of 0.3 a frame at most: 0.3 while the file is
// parsed, 0.6 while the tree is built, 0.9 once it stands; it stays at 0.9
// while activation is held. When the work keeps up (it usually does), a load
// made in frame N reads 0 until frame N+1's first-frame phase, then 0.3, 0.6
// in N+2 and 0.9 in N+3, so runs repeat exactly. The scene replaces the
// current one in the swap phase of the first frame whose swap phase finds it
// at 0.9 and activation allowed; isDone is true and progress 1 from then on.
// A wrong file fails (failed(), logged with the file and the reason) and the
// current scene stays.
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
  // Filled by the loader thread: the scene, or the reason it failed; `stage`
  // says how far it got (0 parsing, 1 building, 2 finished).
  struct Work {
    std::unique_ptr<Scene> scene;
    std::string error;
    std::atomic<int> stage{0};
  };
  std::shared_ptr<Work> work;
  std::thread worker;
};

// A scene built ahead on another thread, before the world that shows it
// exists: the app's first scene, built while the window opens. The first
// build of a scene after a SceneManager adopts it takes it when it is the same
// file (and drops it otherwise); what the build logged is logged then, as if
// the scene had been built at that moment.
class PreparedScene {
 public:
  PreparedScene(const std::string& contentDir, const std::string& nameOrFile);
  ~PreparedScene();
  PreparedScene(const PreparedScene&) = delete;
  PreparedScene& operator=(const PreparedScene&) = delete;
  // Until the build is done (the build that takes it waits by itself).
  void Wait();

 private:
  friend class SceneManager;
  std::string file_;
  std::unique_ptr<Scene> scene_;  // null when it was refused (log_ says why)
  std::vector<std::string> log_;
  std::thread worker_;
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
  // A scene file's path: `nameOrFile` itself when it ends in .json (a file a
  // person or an embedding program names), else the scene of that name in
  // the content folder; empty when the name is not a plain name (IsPlainName).
  static std::string FileIn(const std::string& contentDir, const std::string& nameOrFile);

  std::string activeSceneName() const;

  // Replace the scene at the end of this frame (at once when no frame is
  // running; at the end of the next frame when asked from the steps of a
  // swap itself or from a message delivered between frames). A bad index or
  // a wrong file is logged and the scene stays.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  // Load and activate now, outside the frame loop (app start, tests).
  bool LoadSceneNow(const std::string& nameOrFile);
  bool LoadSceneNow(int buildIndex);

  // A load held at 0.9 (allowSceneActivation false) that nobody holds a
  // handle to any more can never be allowed: once its work is finished it is
  // dropped, and the scene it built with it (a loading scene replaced before
  // its load was through).
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Background loads not yet activated, failed or dropped.
  int loadsInFlight() const { return static_cast<int>(async_.size()); }
  // The next build of a scene takes `prepared` if it is the same file.
  void Adopt(std::unique_ptr<PreparedScene> prepared) { prepared_ = std::move(prepared); }

  // Frame loop hooks.
  void AdvanceAsync();
  void ProcessPending();

  const SceneLoader& loader() const { return loader_; }

  // Just before a scene becomes the active one (before any of its steps
  // run), with its name: for state that every step of the scene must see.
  Event<const std::string&> onSceneActivating;
  // After a scene became the active one (its Start steps have run), with
  // its name: the line protocol's "event scene NAME".
  Event<const std::string&> onSceneActivated;

  static SceneManager& Get();

 private:
  std::unique_ptr<Scene> build(const std::string& name, int index);
  // The build list's entry at `index`; null (logged for `who`) when there is
  // none or it is not a plain name (a path in build.json is never loaded).
  const std::string* entry(int index, const char* who);
  bool activate(std::unique_ptr<Scene> s);
  // Whether `op` (with `owners` handles, the list's own included) is a held
  // load nobody can allow any more, its worker then joined and the drop logged.
  static bool joinIfAbandoned(AsyncOperation& op, long owners);
  // Inside a frame or a delivery: a load waits for the swap phase.
  bool deferred() const;

  World& world_;
  SceneLoader loader_;
  std::vector<std::string> build_;
  bool buildRead_ = false;
  std::optional<std::pair<std::string, int>> pending_;
  std::vector<std::shared_ptr<AsyncOperation>> async_;
  std::unique_ptr<PreparedScene> prepared_;
};

}  // namespace fe
