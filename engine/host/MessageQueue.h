#pragma once
#include <deque>
#include <mutex>
#include <string>

namespace fe {

class World;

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
  std::deque<HostMessage> queue_;
  std::string receiver_ = "ReceiveMobelData";
};

}  // namespace fe
