#pragma once
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Ref.h"

namespace fe {

class SceneObject;
class Transform;

enum class Ease { OutQuad, Linear, InOutQuad, InQuad };
float Evaluate(Ease e, float t);

// What a tween animates. Apply writes the eased value; the start value is
// captured when the tween starts (which is when it is made).
class TweenState {
 public:
  virtual ~TweenState() = default;
  float duration = 0;
  float elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool killed = false;
  bool finished = false;
  std::function<void()> onComplete;

  bool active() const { return !killed && !finished; }
  // Returns false when the target is gone (the tween then ends silently).
  virtual bool Apply(float eased) = 0;
};

// A handle to a running tween or sequence; empty handles are harmless.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}

  // Stops without completing; harmless on a finished or killed tween.
  void Kill();
  bool IsActive() const;
  bool IsComplete() const;
  explicit operator bool() const { return state_ != nullptr; }
  Tween& OnComplete(std::function<void()> f);
  Tween& SetEase(Ease e);

 private:
  std::shared_ptr<TweenState> state_;
};

// Sequences: an interval and a completion callback, the form the game uses.
class Sequence {
 public:
  Sequence();
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& OnComplete(std::function<void()> f);
  void Kill();
  bool IsActive() const;
  Tween handle() const;

 private:
  std::shared_ptr<TweenState> state_;
};

class TweenManager {
 public:
  void Add(std::shared_ptr<TweenState> s) { tweens_.push_back(std::move(s)); }
  // Runs on game time once per frame; tweens added during it wait a frame.
  void Advance(float dt);
  void Clear() { tweens_.clear(); }
  size_t activeCount() const;

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

// Transform tweens. They hold a Ref to the object, never a raw pointer.
namespace tween {
Tween Move(SceneObject* obj, const glm::vec3& to, float duration);
Tween LocalMove(SceneObject* obj, const glm::vec3& to, float duration);
// To local Euler angles, turning the shortest way.
Tween LocalRotate(SceneObject* obj, const glm::vec3& toEuler, float duration);
Tween LocalRotateQuat(SceneObject* obj, const glm::quat& to, float duration);
Tween Scale(SceneObject* obj, const glm::vec3& to, float duration);
// Turns the object's forward toward a world point (world up, no axis lock).
Tween LookAt(SceneObject* obj, const glm::vec3& worldPoint, float duration);
// A float driven through a setter; `owner` ends the tween when gone.
Tween Float(const Ref<Object>& owner, float from, float to, float duration, std::function<void(float)> set);
}  // namespace tween

}  // namespace fe
