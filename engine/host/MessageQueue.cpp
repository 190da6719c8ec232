#include "engine/host/MessageQueue.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StepGuard.h"
#include "engine/core/World.h"

namespace fe {

namespace {
size_t BytesOf(const HostMessage& m) { return m.object.size() + m.operation.size() + m.text.size(); }
}  // namespace

bool MessageQueue::Post(HostMessage m) {
  const size_t size = BytesOf(m);
  size_t dropped = 0;
  {
    std::lock_guard lock(mutex_);
    auto full = [&] { return queue_.size() >= maxMessages_ || bytes_ + size > maxBytes_; };
    while (full() && !queue_.empty() && !stateOperation_.empty() && m.operation == stateOperation_) {
      // The newest state replaces the oldest queued one of the same kind.
      auto old = std::find_if(queue_.begin(), queue_.end(),
                              [&](const HostMessage& q) { return q.operation == stateOperation_; });
      if (old == queue_.end()) break;
      bytes_ -= BytesOf(*old);
      queue_.erase(old);
    }
    if (full()) {
      dropped = ++dropped_;
    } else {
      bytes_ += size;
      queue_.push_back(std::move(m));
    }
  }
  if (dropped == 0) return true;
  // Outside the lock: a log sink may post. Once, then every thousandth.
  if (dropped == 1 || dropped % 1000 == 0)
    log::Linef("messages: the host's queue is full ({} messages, {} bytes at most); {} dropped so far", maxMessages_,
               maxBytes_, dropped);
  return false;
}

void MessageQueue::setStateOperation(std::string op) {
  std::lock_guard lock(mutex_);
  stateOperation_ = std::move(op);
}

size_t MessageQueue::dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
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
    bytes_ = 0;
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
