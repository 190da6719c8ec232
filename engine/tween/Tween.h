#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"

namespace fe {

class SceneObject;
class Transform;

enum class Ease { OutQuad, Linear, InOutQuad, InQuad };
float Evaluate(Ease e, float t);

// What a tween animates. A tween starts on its first advance, which is the
// frame after the one it was made in (or the next frame when made between
// frames): Begin captures the start value then, so a value set right after
// making the tween is where it starts from.
class TweenState {
 public:
  virtual ~TweenState() = default;
  float duration = 0;
  double elapsed = 0;
  Ease ease = Ease::OutQuad;
  bool killed = false;
  bool finished = false;
  bool begun = false;
  long bornFrame = -1;  // frame it was made in; -1: between frames
  std::function<void()> onComplete;
  // A tween that belongs to someone ends, calling nothing more, once its
  // owner is destroyed (a scene change destroys every object of the scene).
  // One without an owner belongs to the session and runs while the world does.
  bool owned = false;
  Ref<Object> owner;

  bool active() const { return !killed && !finished; }
  bool ownerGone() const { return owned && !owner; }
  // Returns false when the target is gone (the tween then ends silently).
  virtual bool Begin() { return true; }
  virtual bool Apply(float eased) = 0;
  // After each advance, with the time run so far (sequences fire callbacks).
  virtual void Reached(double /*elapsed*/) {}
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
  // The completion (and the tween) belong to `owner`: gone before the end,
  // nothing is called.
  Tween& OnComplete(const Ref<Object>& owner, std::function<void()> f);
  Tween& SetEase(Ease e);

 private:
  std::shared_ptr<TweenState> state_;
};

// Sequences of intervals and callbacks, the form the game uses. A callback
// runs when the intervals appended before it have passed; OnComplete runs at
// the end. A killed sequence never calls back, not even later in the frame
// it was killed in.
class Sequence {
 public:
  // Makes and starts an empty sequence on the current World; it belongs to
  // the session (see TweenState::owner), for calls that must outlive the
  // scene.
  Sequence();
  // The same, belonging to `owner`: once the owner is destroyed the sequence
  // calls nothing more and ends.
  explicit Sequence(const Ref<Object>& owner);
  // An empty handle (a field that holds no sequence yet); every call on it
  // does nothing.
  explicit Sequence(std::nullptr_t) {}

  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& OnComplete(std::function<void()> f);
  void Kill();
  bool IsActive() const;
  bool IsComplete() const;
  explicit operator bool() const { return state_ != nullptr; }
  Tween handle() const { return Tween(state_); }
  operator Tween() const { return handle(); }

 private:
  std::shared_ptr<TweenState> state_;
};

class TweenManager {
 public:
  // Stamps the tween with the running frame (see TweenState).
  void Add(std::shared_ptr<TweenState> s);
  // Once per frame, on game time. Tweens made in `frame` wait for the next.
  void Advance(float dt, long frame);
  void Advance(float dt) { Advance(dt, -2); }
  void Clear() { tweens_.clear(); }
  size_t activeCount() const;

 private:
  std::vector<std::shared_ptr<TweenState>> tweens_;
};

// Transform tweens over `duration` seconds of game time, out-quad unless
// SetEase says otherwise. They hold a Ref to the object, never a raw pointer,
// and end silently when it is destroyed. Several on one property all run,
// applied in the order they started, so the last one started wins.
namespace tween {
Tween Move(SceneObject* obj, const glm::vec3& to, float duration);
Tween LocalMove(SceneObject* obj, const glm::vec3& to, float duration);
// To local Euler angles, turning the shortest way.
Tween LocalRotate(SceneObject* obj, const glm::vec3& toEuler, float duration);
Tween LocalRotateQuat(SceneObject* obj, const glm::quat& to, float duration);
Tween Scale(SceneObject* obj, const glm::vec3& to, float duration);
// Turns the object's forward toward a world point (world up, no axis lock).
// The end rotation is taken when the tween starts.
Tween LookAt(SceneObject* obj, const glm::vec3& worldPoint, float duration);
// A float driven through a setter; `owner` ends the tween when gone.
Tween Float(const Ref<Object>& owner, float from, float to, float duration, std::function<void(float)> set);
}  // namespace tween

}  // namespace fe
