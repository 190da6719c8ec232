#pragma once
#include <deque>
#include <mutex>

#include "engine/host/MessageQueue.h"

namespace fitgame {

// Host messages on their way into the game. Any thread may post (a TCP
// reader, a Java thread, a native host); the session drains them on the main
// thread between frames, records them and hands them to the game.
class Inbox {
 public:
  void Post(fe::HostMessage m) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(m));
  }
  std::deque<fe::HostMessage> TakeAll() {
    std::lock_guard lock(mutex_);
    std::deque<fe::HostMessage> out;
    out.swap(queue_);
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<fe::HostMessage> queue_;
};

}  // namespace fitgame
