#include "engine/scene/SceneManager.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/PlainName.h"

namespace fe {

std::string ResolveContentDir(const std::string& dir) { return dir.empty() ? FITGAME_CONTENT_DIR : dir; }

SceneManager::SceneManager(World& world, std::string contentDir) : world_(world), loader_(std::move(contentDir)) {}

// Destroying a std::thread that is still joinable ends the program, so running builds are waited
// for.
SceneManager::~SceneManager() {
  for (auto& op : async_)
    if (op->worker.joinable()) op->worker.join();
}

SceneManager& SceneManager::Get() { return World::Get().scenes(); }

const std::vector<std::string>& SceneManager::buildList() {
  if (!buildRead_) {
    buildRead_ = true;
    const std::string file = contentDir() + "/build.json";
    try {
      auto doc = SceneLoader::ParseFile(file);
      if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        throw SceneError(file, "", "expected { \"scenes\": [ names ] }");
      for (auto& s : doc["scenes"]) {
        if (!s.is_string()) throw SceneError(file, "", "scene names must be texts");
        build_.push_back(s.get<std::string>());
        // Kept in its place (the indexes after it stay), but never loaded.
        if (!IsPlainName(build_.back()))
          log::Line("build list: " + file + ": entry " + std::to_string(build_.size() - 1) + ", " + build_.back() +
                    ", is not a plain scene name; it will not load");
      }
    } catch (const SceneError& e) {
      log::Line(std::string("build list: ") + e.what());
    }
  }
  return build_;
}

int SceneManager::IndexOf(const std::string& name) {
  auto& b = buildList();
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i] == name) return static_cast<int>(i);
  return -1;
}

std::string SceneManager::FileIn(const std::string& contentDir, const std::string& name) {
  if (name.size() > 5 && name.ends_with(".json")) return name;
  if (!IsPlainName(name)) return {};
  return contentDir + "/scenes/" + name + ".json";
}

const std::string* SceneManager::entry(int index, const char* who) {
  auto& b = buildList();
  if (index < 0 || index >= static_cast<int>(b.size())) {
    log::Linef("{}: no scene with build index {}", who, index);
    return nullptr;
  }
  if (!IsPlainName(b[index])) {
    log::Linef("{}: build index {} is not a plain scene name; not loaded", who, index);
    return nullptr;
  }
  return &b[index];
}

std::string SceneManager::FileOf(const std::string& name) const { return FileIn(contentDir(), name); }

std::string SceneManager::activeSceneName() const { return world_.activeScene().name(); }

namespace {

// The scene in `file`, not active yet; null (and the reason logged) when the
// file is refused.
std::unique_ptr<Scene> BuildFile(const SceneLoader& loader, const std::string& file) {
  try {
    return loader.LoadFile(file);
  } catch (const SceneError& e) {
    log::Line(std::string("scene refused: ") + e.what());
  } catch (const std::exception& e) {
    // A component's constructor or a field setter that threw.
    log::Line("scene refused: " + file + ": " + e.what());
  }
  return nullptr;
}

}  // namespace

PreparedScene::PreparedScene(const std::string& contentDir, const std::string& nameOrFile)
    : file_(SceneManager::FileIn(contentDir, nameOrFile)) {
  if (file_.empty()) return;  // refused when it is built for real
  // As a background load does: reading, parsing and building touch no
  // engine state.
  worker_ = std::thread([this, loader = SceneLoader(contentDir)] {
    log::CaptureThisThread(&log_);
    scene_ = BuildFile(loader, file_);
    log::CaptureThisThread(nullptr);
  });
}

PreparedScene::~PreparedScene() { Wait(); }

void PreparedScene::Wait() {
  if (worker_.joinable()) worker_.join();
}

std::unique_ptr<Scene> SceneManager::build(const std::string& name, int index) {
  const std::string file = FileOf(name);
  if (file.empty()) {
    log::Line("scene refused: " + name + " is neither a plain scene name nor a .json file");
    return nullptr;
  }
  std::unique_ptr<Scene> s;
  if (auto p = std::move(prepared_); p && p->file_ == file) {
    p->Wait();
    for (auto& line : p->log_) log::Line(line);
    s = std::move(p->scene_);
  } else {
    s = BuildFile(loader_, file);
  }
  if (s) s->setBuildIndex(index);
  return s;
}

// A null scene means the build was refused: the active scene stays and no event fires.
bool SceneManager::activate(std::unique_ptr<Scene> s) {
  if (!s) return false;
  onSceneActivating.Invoke(s->name());
  world_.ActivateScene(std::move(s));
  log::Line("scene " + world_.activeScene().name() + " active");
  // `s` has been moved from, so the name is read from the World.
  onSceneActivated.Invoke(world_.activeScene().name());
  return true;
}

bool SceneManager::deferred() const {
  return world_.inStep() || world_.activating() || world_.deliveringBetweenFrames();
}

bool SceneManager::LoadScene(int index) {
  const std::string* name = entry(index, "LoadScene");
  if (!name) return false;
  pending_ = std::make_pair(*name, index);
  if (!deferred()) ProcessPending();
  return true;
}

bool SceneManager::LoadScene(const std::string& name) {
  pending_ = std::make_pair(name, IndexOf(name));
  if (!deferred()) ProcessPending();
  return true;
}

// Switches at once without asking deferred(), and returns whether the scene became active. A name
// outside the build list gets index -1.
bool SceneManager::LoadSceneNow(const std::string& name) {
  const bool isFile = name.ends_with(".json");
  return activate(build(name, isFile ? -1 : IndexOf(name)));
}

bool SceneManager::LoadSceneNow(int index) {
  const std::string* name = entry(index, "LoadScene");
  if (!name) return false;
  return activate(build(*name, index));
}

void SceneManager::ProcessPending() {
  if (pending_) {
    auto [name, index] = *pending_;
    // Cleared before activating, so a request made by a listener during the activation is not
    // wiped.
    pending_.reset();
    activate(build(name, index));
  }
  for (auto& op : async_) {
    if (op->done_ || op->failed_ || op->progress_ < 0.9f || !op->allowSceneActivation) continue;
    if (op->worker.joinable()) op->worker.join();  // finished: progress reads 0.9 only then
    // Not null here: AdvanceAsync marks a load without a scene as failed before its progress can
    // reach 0.9.
    std::unique_ptr<Scene> s = std::move(op->work->scene);
    s->setBuildIndex(op->buildIndex);
    op->progress_ = 1.f;
    op->done_ = true;
    activate(std::move(s));
  }
  std::erase_if(async_, [](auto& op) { return op->done_ || op->failed_ || joinIfAbandoned(*op, op.use_count()); });
}

// `owners` is the shared_ptr's use count: 2 when one caller still has its handle, which keeps the
// operation, and 1 when only async_ holds it. True removes it from the list.
bool SceneManager::joinIfAbandoned(AsyncOperation& op, long owners) {
  // Only this list holds it and it is held: nothing can allow it. A worker
  // still building is left to finish (joining it would stall the frame).
  if (owners > 1 || op.allowSceneActivation || op.work->stage.load() < 2) return false;
  if (op.worker.joinable()) op.worker.join();
  log::Line("background load of " + op.file + " dropped: held, and nothing waits for it any more");
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  const std::string* name = entry(index, "LoadSceneAsync");
  if (!name) {
    op->failed_ = true;
    return op;
  }
  op->buildIndex = index;
  op->file = FileOf(*name);
  op->work = std::make_shared<AsyncOperation::Work>();
  // The whole load but activation touches no engine state: read, parse and
  // build here, off the main thread.
  op->worker = std::thread([loader = loader_, file = op->file, work = op->work] {
    try {
      const nlohmann::json doc = SceneLoader::ParseFile(file);
      work->stage = 1;
      work->stage.notify_all();
      work->scene = loader.Load(doc, file);
    } catch (const std::exception& e) {
      work->scene.reset();
      work->error = e.what();
    }
    work->stage = 2;
    work->stage.notify_all();
  });
  async_.push_back(op);
  return op;
}

void SceneManager::AdvanceAsync() {
  // A step of 0.3 a frame, as far as the work has got. Under the fixed clock
  // (headless) a frame waits for the work its step needs, so runs repeat
  // exactly (0, 0.3, 0.6, 0.9); a window's frames never wait.
  const bool wait = !world_.time().realClock;
  for (auto& op : async_) {
    if (op->done_ || op->failed_) continue;
    // Progress 0, 0.3, 0.6 and 0.9 give 0, 1, 2 and 3; rounding absorbs the float error of the
    // division.
    const int needed = static_cast<int>(std::lround(op->progress_ / 0.3f));  // the stage the next step needs
    int stage = op->work->stage.load();
    while (wait && stage < std::min(needed, 2)) {
      // Sleeps until the stage differs from the value just read; going from 0 to 2 may take two
      // rounds.
      op->work->stage.wait(stage);
      stage = op->work->stage.load();
    }
    if (stage == 2 && !op->work->scene) {
      if (op->worker.joinable()) op->worker.join();
      log::Line("scene refused: " + op->work->error);
      op->failed_ = true;
      continue;
    }
    // Stage 0 allows 0.3, stage 1 allows 0.6 and stage 2 allows 0.9. At progress 0.3 and stage 0
    // the minimum is 0.3, so it stands still; at stage 2 it still climbs one step a call.
    const float reached = 0.3f * static_cast<float>(stage + 1);
    op->progress_ = std::min({0.9f, op->progress_ + 0.3f, reached});
  }
}

}  // namespace fe
