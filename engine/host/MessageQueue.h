#pragma once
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

// Inbound host messages. Post from any thread; the frame loop delivers them on
// the main thread, between frames, in arrival order, to the named object of
// the active scene through its components' registered methods.
class MessageQueue {
 public:
  void Post(HostMessage m);
  void Post(std::string object, std::string operation, std::string text) {
    Post(HostMessage{std::move(object), std::move(operation), std::move(text)});
  }
  // Delivers what was queued when the call began.
  void Deliver(World& world);
  size_t pending() const;

  // The receiver's object name (setting; default "ReceiveMobelData").
  void setReceiverName(std::string n);
  std::string receiverName() const;

  // Delivers one message now (on the main thread). Returns false when the
  // object or method is missing (logged).
  static bool DeliverOne(World& world, const HostMessage& m, const std::string& receiver);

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
  Ref<SceneObject> cached_;
  const Scene* cachedScene_ = nullptr;
  unsigned long cachedVersion_ = 0;
  std::string cachedName_;
  bool deliverCached(World& world, const HostMessage& m);
};

}  // namespace fe
