#pragma once
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/StepGuard.h"

namespace fe {

// An ordered multicast list. Invoke walks a copy of the list, so a handler may
// add, remove or clear handlers (the change applies to the next Invoke). A
// handler that throws is logged and the others still run.
//
// A handler added for an owner (a component, an object) belongs to it: from
// the owner's destruction on it is never called, and the list lets go of it.
// A handler added without one belongs to whoever keeps the list (the session,
// an engine object) and stays until removed or cleared.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Add(Handler h) { return Push({}, false, std::move(h)); }
  // `handler(owner, args...)`, while `owner` lives: it always gets a live one.
  template <class T, class F>
  requires std::is_base_of_v<Object, T> && std::is_invocable_v<F&, T&, Args...>
  int Add(T& owner, F handler) {
    const Ref<T> ref(&owner);
    return Push(owner.token(), true, [ref, handler = std::move(handler)](Args... args) mutable {
      if (T* o = ref.get()) handler(*o, args...);
    });
  }
  Event& operator+=(Handler h) {
    Add(std::move(h));
    return *this;
  }
  void Remove(int id) {
    std::erase_if(handlers_, [id](auto& e) { return e.id == id; });
  }
  void Clear() { handlers_.clear(); }
  // Handlers whose owner is gone no longer count.
  bool empty() const { return size() == 0; }
  size_t size() const {
    size_t n = 0;
    for (auto& e : handlers_) n += e.live();
    return n;
  }

  void Invoke(Args... args) const {
    Prune();
    auto copy = handlers_;
    for (auto& entry : copy) {
      // An earlier handler may have destroyed this one's owner.
      if (!entry.live()) continue;
      GuardStep("event handler", [&] { entry.handler(args...); });
    }
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    int id;
    std::weak_ptr<Liveness> owner;
    bool owned;
    Handler handler;
    bool live() const { return !owned || !owner.expired(); }
  };
  int Push(std::weak_ptr<Liveness> owner, bool owned, Handler h) {
    Prune();
    handlers_.push_back({next_, std::move(owner), owned, std::move(h)});
    return next_++;
  }
  void Prune() const {
    std::erase_if(handlers_, [](const Entry& e) { return !e.live(); });
  }

  // Pruned from const calls too: dropping a dead owner's handler changes
  // nothing a caller can see.
  mutable std::vector<Entry> handlers_;
  int next_ = 1;
};

}  // namespace fe
