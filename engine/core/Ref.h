#pragma once
#include <memory>
#include <type_traits>

namespace fe {

// Every SceneObject and Component owns a liveness token. Destroying the target
// releases the token, so every Ref to it reads as absent from then on, even
// while the memory itself waits for the end of the frame.
struct Liveness {};

class Object {
 public:
  Object() : life_(std::make_shared<Liveness>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  bool alive() const { return life_ != nullptr; }
  std::weak_ptr<Liveness> token() const { return life_; }

 protected:
  void releaseLife() { life_.reset(); }

 private:
  std::shared_ptr<Liveness> life_;
};

// A link to an object or component that reads as absent once the target is
// destroyed. Copyable, cheap, never owning.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : ptr_(other.get()), token_(other.rawToken()) {}

  void reset(T* target = nullptr) {
    if (target && target->alive()) {
      ptr_ = target;
      token_ = target->token();
    } else {
      ptr_ = nullptr;
      token_.reset();
    }
  }

  T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool has_value() const { return get() != nullptr; }
  // The target; only when has_value() (a service slot's value()).
  T& value() const { return *get(); }

  // True when set to something, alive or not (the link was made in the scene).
  bool wasSet() const { return ptr_ != nullptr; }
  const std::weak_ptr<Liveness>& rawToken() const { return token_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<Liveness> token_;
};

// Downcast a link; absent when the target is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace fe
