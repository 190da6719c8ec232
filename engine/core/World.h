#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace fe {

class TweenManager;
class SoundCues;
class SceneManager;
class MessageQueue;
class HostBridge;
class World;

// An engine part that joins the frame loop (physics, GUI backend, drawing).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void OnPhysics(World&) {}       // phase 7
  virtual void BeginGUI(World&) {}        // phase 8, before OnGUI steps
  virtual void EndGUI(World&) {}          // phase 8, after OnGUI steps
  virtual void OnSceneChanged(World&) {}  // after a scene became active
};

// Systems every World gets, added by the engine parts that provide them.
using SystemFactory = std::function<std::unique_ptr<WorldSystem>(World&)>;
bool RegisterSystemFactory(SystemFactory f);

struct WorldOptions {
  double fixedStep = 1.0 / 60.0;
  bool realClock = false;
  uint64_t seed = 1;
  std::string contentDir;  // empty: the build's content folder
};

// The engine: one per game (tests make one each). Game code reaches it through
// World::Get() and the static facades (Time, Input, SceneManager, ...).
//
// One Step is one frame, phases in this order:
//   1. clocks          frame count and frame time
//   2. input           keys queued since the last frame become "down"
//   3. host messages   queued messages delivered in arrival order
//   4. first frames    Start of components enabled in an earlier frame;
//                      background scene loads advance
//   5. updates         Update of every started component; objects created
//                      here first update next frame
//   6. tweens          tweens, sequences and delayed calls, on game time;
//                      one made during this frame starts in the next
//   7. physics         colliders synced, triggers reported
//   8. GUI             OnGUI steps between the GUI backend's begin and end
//   9. scene swap      a requested load replaces the scene (old OnDestroy
//                      steps, then the new scene's first steps)
//  10. destruction     end-of-frame and due delayed destroys, then memory is
//                      freed; deletions come last so every phase before sees
//                      a stable tree
class World {
 public:
  explicit World(WorldOptions opts = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Get();
  static World* Current();

  void Step();
  // Phase 3 on its own, between frames: a headless line protocol delivers a
  // message this way so that it takes effect before the next line without
  // moving the clock. The same delivery as in a frame; a scene request made
  // here swaps at the end of the next frame, as one made inside a frame does.
  void DeliverMessages();
  // True while DeliverMessages runs.
  bool deliveringBetweenFrames() const { return betweenFrames_; }
  void RunFrames(int n);
  void RunSeconds(double s);

  TimeState& time() { return time_; }
  Input& input() { return input_; }
  Application& app() { return app_; }
  Random& random() { return random_; }
  TweenManager& tweens() { return *tweens_; }
  SoundCues& sounds() { return *sounds_; }
  SceneManager& scenes() { return *scenes_; }
  MessageQueue& messages() { return *messages_; }
  HostBridge& host() { return *host_; }
  void setHost(std::shared_ptr<HostBridge> h);
  std::shared_ptr<HostBridge> hostPtr() const { return host_; }

  Scene& activeScene() { return *activeScene_; }
  // Makes `scene` the active one at once (old scene's OnDestroy first).
  void ActivateScene(std::unique_ptr<Scene> scene);

  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // A detached tree joins the active scene under `parent` (nullptr: as a
  // root) and wakes where it is active; under a parent that is being
  // destroyed it is born destroyed.
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent);

  // Destroy at once, at the end of this frame, or after `delay` seconds of
  // game time.
  void DestroyNow(SceneObject* obj);
  void Destroy(SceneObject* obj, float delay = 0.f);
  void DestroyNow(Component* c);
  void Destroy(Component* c, float delay = 0.f);

  void AddSystem(std::unique_ptr<WorldSystem> s);
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  bool inStep() const { return inStep_; }

  // True while ActivateScene runs the old scene's last and the new scene's
  // first steps.
  bool activating() const { return activating_; }

 private:
  // Lifecycle plumbing (SceneObject and Component call it too).
  // goLive: Awake the first time, then OnEnable when enabled and not live
  // yet; only on objects active in the hierarchy of the live scene.
  void goLive(Component* c);
  // OnDisable when live.
  void goDead(Component* c);
  // goDead, then OnDestroy (only after an Awake), then marked destroyed.
  void finishComponent(Component* c);
  void onComponentLive(Component* c);
  void onComponentDead(Component* c);
  void runActivation(SceneObject* root);
  void runDeactivation(SceneObject* root);
  void bury(std::unique_ptr<SceneObject> obj);
  void runStarts(bool all);
  void runDestroyHooks(SceneObject* root);
  void runDestroyHooks(const std::vector<SceneObject*>& roots);
  // Marks a subtree destroyed without steps: what joined a dying tree or a
  // closing scene never woke, but its Refs must read absent.
  void sweep(SceneObject* root);
  void closeActiveScene();
  void flushDestroys();
  void compactLists();

  WorldOptions opts_;
  World* previous_ = nullptr;
  TimeState time_;
  Input input_;
  Application app_;
  Random random_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SoundCues> sounds_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<MessageQueue> messages_;
  std::shared_ptr<HostBridge> host_;
  std::unique_ptr<Scene> activeScene_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;

  std::vector<Component*> updateList_, guiList_, pendingStart_;
  bool listsDirty_ = false;
  std::vector<Ref<SceneObject>> endOfFrameDestroys_;
  std::vector<Ref<Component>> endOfFrameComponentDestroys_;
  struct Delayed {
    Ref<SceneObject> obj;
    double at;
  };
  std::vector<Delayed> delayedDestroys_;
  struct DelayedComponent {
    Ref<Component> comp;
    double at;
  };
  std::vector<DelayedComponent> delayedComponentDestroys_;
  std::vector<std::unique_ptr<SceneObject>> graveyard_;
  std::vector<std::unique_ptr<Component>> componentGraveyard_;
  std::vector<std::unique_ptr<Scene>> retiredScenes_;
  bool inStep_ = false;
  bool betweenFrames_ = false;
  bool activating_ = false;
  double lastRealTime_ = 0;

  friend class SceneObject;
  friend class Component;
};

// Free helpers for game code, on the current World.
void Destroy(SceneObject* obj, float delay = 0.f);
void DestroyImmediate(SceneObject* obj);
void Destroy(Component* c, float delay = 0.f);
void DestroyImmediate(Component* c);

}  // namespace fe
