#include "engine/host/MessageQueue.h"

#include "engine/core/Log.h"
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
}

std::string MessageQueue::receiverName() const {
  std::lock_guard lock(mutex_);
  return receiver_;
}

void MessageQueue::Deliver(World& world) {
  std::deque<HostMessage> batch;
  std::string receiver;
  {
    std::lock_guard lock(mutex_);
    batch.swap(queue_);
    receiver = receiver_;
  }
  for (auto& m : batch) DeliverOne(world, m, receiver);
}

bool MessageQueue::DeliverOne(World& world, const HostMessage& m, const std::string& receiver) {
  const std::string& name = m.object.empty() ? receiver : m.object;
  Scene& scene = world.activeScene();
  SceneObject* obj = scene.FindActive(name);
  if (!obj) obj = scene.FindPath(name);
  if (!obj) {
    log::Line("message " + m.operation + ": no object " + name + " in scene " + scene.name() + "; dropped");
    return false;
  }
  for (auto& c : obj->components()) {
    if (!c->alive()) continue;
    if (const MethodInfo* method = c->type().method(m.operation)) {
      try {
        method->call(*c, m.text);
      } catch (const std::exception& e) {
        log::Line("message " + m.operation + " on " + name + " failed: " + e.what());
      }
      return true;
    }
  }
  log::Line("message " + m.operation + ": " + name + " has no such operation; dropped");
  return false;
}

}  // namespace fe
