#pragma once
#include <deque>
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
//
// Bounded by count and bytes: a host that floods the game cannot grow it
// without end. Past the bound a message of the state operation (a reading:
// state, not an event) replaces the oldest queued one of that operation, so
// the newest state always arrives; any other message is dropped and logged.
class MessageQueue {
 public:
  static constexpr size_t kMaxMessages = 10000;
  static constexpr size_t kMaxBytes = 64u << 20;
  explicit MessageQueue(size_t maxMessages = kMaxMessages, size_t maxBytes = kMaxBytes)
      : maxMessages_(maxMessages), maxBytes_(maxBytes) {}

  // False when the message was dropped (the queue is full).
  bool Post(HostMessage m);
  bool Post(std::string object, std::string operation, std::string text) {
    return Post(HostMessage{std::move(object), std::move(operation), std::move(text)});
  }
  // The operation whose newest message replaces the oldest when full (the
  // game sets its readings' "ReceiveData"); empty: none.
  void setStateOperation(std::string op);
  size_t dropped() const;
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
  std::deque<HostMessage> queue_;
  size_t maxMessages_, maxBytes_;
  size_t bytes_ = 0, dropped_ = 0;
  std::string stateOperation_;
  std::string receiver_ = "ReceiveMobelData";
  int receiverVersion_ = 0;
  // Main thread only: the batch being handed over (its storage is reused
  // frame after frame) and the receiver name it was last read as.
  std::deque<HostMessage> batch_;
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
