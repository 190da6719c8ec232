#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace fe {

class World;
class Scene;
class SceneObject;

struct HostMessage {
  std::string object;  // empty: the receiver
  std::string operation;
  std::string text;
};

// Inbound host messages: the one way in for every host (sim, stdio, TCP,
// JNI, the C interface, replays). Post from any thread; the frame loop's
// message phase delivers them on the main thread in arrival order, to the
// named object of the active scene through its components' registered
// methods.
class MessageQueue {
 public:
  void Post(HostMessage m);
  void Post(std::string object, std::string operation, std::string text) {
    Post(HostMessage{std::move(object), std::move(operation), std::move(text)});
  }
  // Delivers what was queued when the call began (the frame's message phase;
  // see World::DeliverMessages for running it on its own).
  void Deliver(World& world);
  size_t pending() const;

  // The receiver's object name (setting; default "ReceiveMobelData").
  void setReceiverName(std::string n);
  std::string receiverName() const;

  // Sees each message on the main thread just before it is handed over (a
  // recorder). One observer; an empty function removes it.
  using Observer = std::function<void(const HostMessage&)>;
  void setObserver(Observer o) { observer_ = std::move(o); }

 private:
  mutable std::mutex mutex_;
  std::vector<HostMessage> queue_;
  std::string receiver_ = "ReceiveMobelData";
  int receiverVersion_ = 0;
  // Main thread only: the batch being handed over (its storage is reused
  // frame after frame) and the receiver name it was last read as.
  std::vector<HostMessage> batch_;
  std::string deliverReceiver_;
  int deliverVersion_ = -1;
  bool delivering_ = false;
  Observer observer_;
  Ref<SceneObject> cached_;
  const Scene* cachedScene_ = nullptr;
  unsigned long cachedVersion_ = 0;
  std::string cachedName_;
  bool deliverCached(World& world, const HostMessage& m);
};

}  // namespace fe
