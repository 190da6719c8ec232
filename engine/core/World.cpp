#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/SoundCues.h"
#include "engine/core/Log.h"
#include "engine/core/StepGuard.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"

namespace fe {
namespace {
World* g_current = nullptr;

std::vector<SystemFactory>& factories() {
  static std::vector<SystemFactory> f;
  return f;
}

void collectActive(SceneObject* o, std::vector<SceneObject*>& out) {
  if (o->isDestroyed() || !o->activeSelf()) return;
  out.push_back(o);
  for (auto* c : o->childrenView()) collectActive(c, out);
}
void collectAll(SceneObject* o, std::vector<SceneObject*>& out) {
  out.push_back(o);
  for (auto* c : o->childrenView()) collectAll(c, out);
}
}  // namespace

bool RegisterSystemFactory(SystemFactory f) {
  factories().push_back(std::move(f));
  return true;
}

World::World(WorldOptions opts) : opts_(std::move(opts)) {
  previous_ = g_current;
  g_current = this;
  time_.fixedStep = opts_.fixedStep;
  time_.realClock = opts_.realClock;
  random_.Seed(opts_.seed);
  tweens_ = std::make_unique<TweenManager>();
  sounds_ = std::make_unique<SoundCues>();
  messages_ = std::make_unique<MessageQueue>();
  host_ = std::make_shared<NullHostBridge>();
  scenes_ = std::make_unique<SceneManager>(*this, ResolveContentDir(opts_.contentDir));
  activeScene_ = std::make_unique<Scene>("Untitled");
  activeScene_->active_ = true;
  for (auto& f : factories())
    if (auto s = f(*this)) systems_.push_back(std::move(s));
}

World::~World() {
  // Tear the scene down with its OnDestroy steps so static registrations
  // (event lists, singletons) are released while the world still exists.
  closeActiveScene();
  tweens_->Clear();
  activeScene_.reset();
  graveyard_.clear();
  componentGraveyard_.clear();
  retiredScenes_.clear();
  systems_.clear();
  scenes_.reset();
  if (g_current == this) g_current = previous_;
}

World& World::Get() { return *g_current; }
World* World::Current() { return g_current; }

void World::setHost(std::shared_ptr<HostBridge> h) { host_ = h ? std::move(h) : std::make_shared<NullHostBridge>(); }

void World::AddSystem(std::unique_ptr<WorldSystem> s) { systems_.push_back(std::move(s)); }

SceneObject* World::CreateObject(const std::string& name, SceneObject* parent) {
  return Adopt(std::make_unique<SceneObject>(name), parent);
}

SceneObject* World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  SceneObject* raw = tree.get();
  if (!parent) {
    activeScene_->AddRoot(std::move(tree));
    if (activeScene_->isLive()) runActivation(raw);
    return raw;
  }
  parent->adoptChild(std::move(tree));
  if (parent->isDestroying()) {
    // Its memory goes with the parent at the end of the frame.
    log::Line("CreateObject: parent of " + raw->name() + " is destroyed; the object is born destroyed");
    sweep(raw);
  } else if (raw->scene_ && raw->scene_->isLive()) {
    runActivation(raw);
  }
  return raw;
}

// ---- lifecycle ----

void World::onComponentLive(Component* c) {
  if (c->type_ && c->type_->hasUpdate) updateList_.push_back(c);
  if (c->type_ && c->type_->hasGUI) guiList_.push_back(c);
  if (!c->started_) pendingStart_.push_back(c);
}

void World::onComponentDead(Component* c) {
  auto drop = [c](std::vector<Component*>& v) {
    for (auto& e : v)
      if (e == c) e = nullptr;
  };
  drop(updateList_);
  drop(guiList_);
  drop(pendingStart_);
  listsDirty_ = true;
}

// The two transitions every path goes through (scene load, activation,
// adding a component, enabling one, destroying): written once, here.
void World::goLive(Component* c) {
  SceneObject* o = c->object_;
  const auto canRun = [c, o] { return !c->destroyed_ && !c->dying_ && o->activeInHierarchy(); };
  if (!o->scene_ || !o->scene_->isLive() || !canRun()) return;
  if (!c->awoken_) {
    c->awoken_ = true;
    GuardStep(c, "Awake", [c] { c->Awake(); });
  }
  // Awake may have disabled, deactivated or destroyed it.
  if (!canRun() || !c->enabled_ || c->live_) return;
  c->live_ = true;
  c->enableFrame_ = time_.frameCount;
  onComponentLive(c);
  GuardStep(c, "OnEnable", [c] { c->OnEnable(); });
}

void World::goDead(Component* c) {
  if (!c->live_ || c->destroyed_) return;
  c->live_ = false;
  onComponentDead(c);
  GuardStep(c, "OnDisable", [c] { c->OnDisable(); });
}

void World::finishComponent(Component* c) {
  if (c->destroyed_ || c->dying_) return;
  c->dying_ = true;
  SceneObject::treeChanged(c->object_);
  goDead(c);
  // OnDestroy pairs with Awake: what never woke never had anything to undo.
  if (c->awoken_) GuardStep(c, "OnDestroy", [c] { c->OnDestroy(); });
  c->markDestroyed();
  SceneObject::treeChanged(c->object_);
}

void World::runActivation(SceneObject* root) {
  // Only the part of the subtree that is now active in the hierarchy.
  if (!root->activeInHierarchy()) return;
  std::vector<SceneObject*> objs;
  collectActive(root, objs);
  for (auto* o : objs) {
    // Copy: Awake may add components (those wake as they are added).
    std::vector<Component*> comps;
    comps.reserve(o->components_.size());
    for (auto& c : o->components_) comps.push_back(c.get());
    for (auto* c : comps) goLive(c);
  }
}

namespace {
// Steps may add or destroy components: walk a copy, taken once for the tree
// (what a step adds is not in it; what it destroys stays in memory until the
// end of the frame and shows as destroyed).
std::vector<Component*> componentsOf(const std::vector<SceneObject*>& objs) {
  std::vector<Component*> v;
  size_t n = 0;
  for (auto* o : objs) n += o->components().size();
  v.reserve(n);
  for (auto* o : objs)
    for (auto& c : o->components()) v.push_back(c.get());
  return v;
}
}  // namespace

void World::runDeactivation(SceneObject* root) {
  std::vector<SceneObject*> objs;
  collectAll(root, objs);
  for (auto* c : componentsOf(objs)) goDead(c);
}

void World::runDestroyHooks(SceneObject* root) { runDestroyHooks(std::vector<SceneObject*>{root}); }

void World::runDestroyHooks(const std::vector<SceneObject*>& roots) {
  std::vector<SceneObject*> objs;
  for (auto* r : roots) collectAll(r, objs);
  // Dying first: nothing in the tree may wake or move while its steps run.
  for (auto* o : objs) o->dying_ = true;
  for (auto* r : roots) SceneObject::treeChanged(r);  // the whole subtree, through its root
  const std::vector<Component*> comps = componentsOf(objs);
  // Every OnDisable of the tree before any OnDestroy.
  for (auto* c : comps) goDead(c);
  for (auto* c : comps) finishComponent(c);
  for (auto* o : objs) o->markDestroyed();
  // Children or components added by those steps never woke.
  for (auto* r : roots) sweep(r);
}

void World::sweep(SceneObject* root) {
  root->dying_ = true;
  for (auto& c : root->components_) {
    if (c->destroyed_) continue;
    if (c->live_) {
      c->live_ = false;
      onComponentDead(c.get());
    }
    c->markDestroyed();
  }
  SceneObject::treeChanged(root);
  if (!root->destroyed_) root->markDestroyed();
  for (auto& ch : root->children_) sweep(ch.get());
}

void World::closeActiveScene() {
  if (!activeScene_) return;
  Scene& old = *activeScene_;
  old.closing_ = true;
  std::vector<SceneObject*> roots;
  for (auto& r : old.roots_)
    if (!r->isDestroying()) roots.push_back(r.get());
  runDestroyHooks(roots);
  // Roots made by OnDestroy steps during the teardown.
  for (auto& r : old.roots_) sweep(r.get());
  old.active_ = false;
  for (auto& r : old.roots_) graveyard_.push_back(std::move(r));
  old.roots_.clear();
}

void World::runStarts(bool all) {
  // Walk by index: Start may enable more components (they wait a frame).
  const size_t n = pendingStart_.size();
  for (size_t i = 0; i < n && i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || !c->live_) continue;
    if (!all && c->enableFrame_ >= time_.frameCount) continue;
    c->started_ = true;
    pendingStart_[i] = nullptr;
    GuardStep(c, "Start", [c] { c->Start(); });
  }
  listsDirty_ = true;
}

void World::bury(std::unique_ptr<SceneObject> obj) {
  if (obj) graveyard_.push_back(std::move(obj));
}

void World::DestroyNow(SceneObject* obj) {
  if (!obj || obj->isDestroying()) return;
  runDestroyHooks(obj);
  bury(obj->detach());
}

void World::Destroy(SceneObject* obj, float delay) {
  if (!obj || obj->isDestroying()) return;
  if (delay > 0)
    delayedDestroys_.push_back({Ref<SceneObject>(obj), time_.time + delay});
  else
    endOfFrameDestroys_.emplace_back(obj);
}

void World::DestroyNow(Component* c) {
  if (!c || c->destroyed_ || c->dying_) return;
  finishComponent(c);
  auto& comps = c->object_->components_;
  for (auto it = comps.begin(); it != comps.end(); ++it) {
    if (it->get() == c) {
      componentGraveyard_.push_back(std::move(*it));
      comps.erase(it);
      break;
    }
  }
}

void World::Destroy(Component* c, float delay) {
  if (!c || c->destroyed_) return;
  if (delay > 0)
    delayedComponentDestroys_.push_back({Ref<Component>(c), time_.time + delay});
  else
    endOfFrameComponentDestroys_.emplace_back(c);
}

namespace {
// Moves the due entries of a delayed list to the end-of-frame list.
template <class Entry, class Ready>
void takeDue(std::vector<Entry>& delayed, double now, Ready& ready) {
  std::erase_if(delayed, [&](Entry& e) {
    auto& target = [&]() -> auto& {
      if constexpr (requires { e.obj; })
        return e.obj;
      else
        return e.comp;
    }
    ();
    if (!target) return true;
    if (e.at > now + 1e-6) return false;  // delays are floats: 0.1f is a hair over 0.1
    ready.push_back(target);
    return true;
  });
}
}  // namespace

void World::flushDestroys() {
  takeDue(delayedDestroys_, time_.time, endOfFrameDestroys_);
  takeDue(delayedComponentDestroys_, time_.time, endOfFrameComponentDestroys_);
  // OnDestroy may queue more destroys; keep going until none are left (a
  // chain that never ends goes on next frame instead of hanging this one).
  for (int round = 0; round < 64 && (!endOfFrameDestroys_.empty() || !endOfFrameComponentDestroys_.empty()); ++round) {
    auto objs = std::move(endOfFrameDestroys_);
    endOfFrameDestroys_.clear();
    for (auto& r : objs) DestroyNow(r.get());
    auto comps = std::move(endOfFrameComponentDestroys_);
    endOfFrameComponentDestroys_.clear();
    for (auto& r : comps) DestroyNow(r.get());
  }
}

void World::compactLists() {
  if (!listsDirty_) return;
  auto compact = [](std::vector<Component*>& v) { std::erase(v, nullptr); };
  compact(updateList_);
  compact(guiList_);
  compact(pendingStart_);
  listsDirty_ = false;
}

void World::ActivateScene(std::unique_ptr<Scene> scene) {
  if (!scene) return;
  // A load asked for by the steps below waits for the end of a frame.
  const bool outer = !activating_;
  activating_ = true;
  if (activeScene_) {
    closeActiveScene();
    // The old Scene object itself must outlive the objects that point at it.
    retiredScenes_.push_back(std::move(activeScene_));
  }
  activeScene_ = std::move(scene);
  activeScene_->active_ = true;
  activeScene_->closing_ = false;
  for (auto& s : systems_) s->OnSceneChanged(*this);
  std::vector<SceneObject*> roots;
  for (auto& r : activeScene_->roots_) roots.push_back(r.get());
  for (auto* r : roots) runActivation(r);
  runStarts(true);
  if (outer) activating_ = false;
}

// ---- the frame ----

void World::Step() {
  inStep_ = true;
  // 1. clocks (game time summed in double so fixed steps add up exactly)
  double dt = time_.fixedStep;
  if (time_.realClock) {
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    dt = lastRealTime_ > 0 ? now - lastRealTime_ : time_.fixedStep;
    lastRealTime_ = now;
    dt = std::clamp(dt, 1e-4, 0.25);
  }
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.unscaledTime += dt;
  time_.time += dt * time_.timeScale;

  // 2. input
  input_.BeginFrame();
  // 3. host messages
  messages_->Deliver(*this);
  // 4. first frames and background loads
  scenes_->AdvanceAsync();
  runStarts(false);
  // 5. updates (index walk over the list as it stood; additions wait)
  const size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->live_ && c->started_) GuardStep(c, "Update", [c] { c->Update(); });
  }
  // 6. tweens and delayed calls
  tweens_->Advance(time_.deltaTime, time_.frameCount);
  // 7. physics and triggers
  for (auto& s : systems_) s->OnPhysics(*this);
  // 8. GUI
  for (auto& s : systems_) s->BeginGUI(*this);
  const size_t g = guiList_.size();
  for (size_t i = 0; i < g; ++i) {
    Component* c = guiList_[i];
    if (c && c->live_ && c->started_) GuardStep(c, "OnGUI", [c] { c->OnGUI(); });
  }
  for (auto& s : systems_) s->EndGUI(*this);
  // 9. scene swap
  scenes_->ProcessPending();
  // 10. destruction
  flushDestroys();
  compactLists();
  // Free through locals: a destructor that touches the world must not find
  // these lists half cleared. Freed in reverse order: loose components, then
  // objects, then the scenes they pointed at.
  {
    auto scenes = std::move(retiredScenes_);
    auto objects = std::move(graveyard_);
    auto components = std::move(componentGraveyard_);
    graveyard_.clear();
    componentGraveyard_.clear();
    retiredScenes_.clear();
  }
  inStep_ = false;
}

void World::DeliverMessages() {
  if (inStep_ || betweenFrames_) return;  // a frame delivers in its own phase 3
  betweenFrames_ = true;
  messages_->Deliver(*this);
  betweenFrames_ = false;
}

void World::RunFrames(int n) {
  for (int i = 0; i < n && !app_.quitRequested; ++i) Step();
}

void World::RunSeconds(double s) {
  // Game time; while the time scale is 0 game time stands still, so the run
  // then ends on unscaled time instead of hanging.
  const double end = time_.time + s - 1e-9;
  const double unscaledEnd = time_.unscaledTime + s - 1e-9;
  while (time_.time < end && !app_.quitRequested) {
    if (time_.timeScale <= 0 && time_.unscaledTime >= unscaledEnd) break;
    Step();
  }
}

void Destroy(SceneObject* obj, float delay) { World::Get().Destroy(obj, delay); }
void DestroyImmediate(SceneObject* obj) { World::Get().DestroyNow(obj); }
void Destroy(Component* c, float delay) { World::Get().Destroy(c, delay); }
void DestroyImmediate(Component* c) { World::Get().DestroyNow(c); }

}  // namespace fe
