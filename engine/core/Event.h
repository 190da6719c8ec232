#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/StepGuard.h"

namespace fe {

// An ordered multicast list. Invoke walks a copy of the list, so a handler may
// add, remove or clear handlers (the change applies to the next Invoke). A
// handler that throws is logged and the others still run.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) {
    handlers_.emplace_back(next_, std::move(h));
    return next_++;
  }
  Event& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](auto& p) { return p.first == id; });
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t size() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    auto copy = handlers_;
    for (auto& entry : copy) GuardStep("event handler", [&] { entry.second(args...); });
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int next_ = 1;
};

}  // namespace fe
