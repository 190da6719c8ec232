#include "engine/host/MessageQueue.h"

#include "engine/core/Log.h"
#include "engine/core/StepGuard.h"
#include "engine/core/World.h"

namespace fe {

void MessageQueue::Post(HostMessage m) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(m));
}

size_t MessageQueue::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void MessageQueue::setReceiverName(std::string n) {
  std::lock_guard lock(mutex_);
  receiver_ = std::move(n);
  ++receiverVersion_;
}

std::string MessageQueue::receiverName() const {
  std::lock_guard lock(mutex_);
  return receiver_;
}

void MessageQueue::Deliver(World& world) {
  if (delivering_) return;  // a handler that steps the world: its messages wait
  delivering_ = true;
  {
    std::lock_guard lock(mutex_);
    batch_.swap(queue_);
    if (deliverVersion_ != receiverVersion_) {
      deliverReceiver_ = receiver_;
      deliverVersion_ = receiverVersion_;
    }
  }
  for (auto& m : batch_) {
    if (observer_) observer_(m);
    deliverCached(world, m);
  }
  batch_.clear();
  delivering_ = false;
}

namespace {

SceneObject* findReceiver(Scene& scene, const std::string& name) {
  SceneObject* obj = scene.FindActive(name);
  return obj ? obj : scene.FindPath(name);
}

bool deliverTo(SceneObject* obj, Scene& scene, const HostMessage& m, const std::string& name) {
  if (!obj) {
    log::Line("message " + m.operation + ": no object " + name + " in scene " + scene.name() + "; dropped");
    return false;
  }
  for (auto& c : obj->components()) {
    if (!c->alive()) continue;
    if (const MethodInfo* method = c->type().method(m.operation)) {
      GuardStep(c.get(), "message " + m.operation, [&] { method->call(*c, m.text); });
      return true;  // the call may have changed the components: stop here
    }
  }
  log::Line("message " + m.operation + ": " + name + " has no such operation; dropped");
  return false;
}

}  // namespace

bool MessageQueue::deliverCached(World& world, const HostMessage& m) {
  const std::string& name = m.object.empty() ? deliverReceiver_ : m.object;
  Scene& scene = world.activeScene();
  // Most messages go to the same object; the search by name walks the whole
  // scene, so keep its answer while no object was added, moved, renamed,
  // activated or destroyed.
  SceneObject* obj = nullptr;
  if (cached_ && cachedScene_ == &scene && cachedVersion_ == SceneObject::treeVersion() && cachedName_ == name) {
    obj = cached_.get();
  } else {
    obj = findReceiver(scene, name);
    cached_.reset(obj);
    cachedScene_ = &scene;
    cachedVersion_ = SceneObject::treeVersion();
    cachedName_ = name;
  }
  return deliverTo(obj, scene, m, name);
}

}  // namespace fe
