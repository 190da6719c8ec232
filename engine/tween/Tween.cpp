/*
 * Runs time-based animations and callback sequences on the current World. The factory functions
 * and the Sequence constructor build a shared state and register it with the World's TweenManager,
 * while the returned handle shares that state and steers it through flags. Each Advance captures
 * start values on a tween's first turn, adds the frame time, applies the eased fraction, fires due
 * sequence callbacks and then completion. States that were killed or finished leave the list at
 * the end of that pass, so a handle can still query them afterwards.
 */
#include "engine/tween/Tween.h"

#include "engine/core/SceneObject.h"
#include "engine/core/StepGuard.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace fe {

// Maps linear progress 0..1 to eased progress, with 0 and 1 unchanged in every curve. InOutQuad
// joins two parabolas at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875.
float Evaluate(Ease e, float t) {
  switch (e) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return t * t;
    case Ease::InOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutQuad:
    default:
      return 1 - (1 - t) * (1 - t);
  }
}

// Only raises a flag, so a callback may call it while Advance is walking the list; the entry is
// erased when a pass ends.
void Tween::Kill() {
  if (state_ && state_->active()) state_->killed = true;
}
bool Tween::IsActive() const { return state_ && state_->active(); }
bool Tween::IsComplete() const { return state_ && state_->finished; }
Tween& Tween::OnComplete(std::function<void()> f) {
  if (state_) state_->onComplete = std::move(f);
  return *this;
}
Tween& Tween::OnComplete(const Ref<Object>& owner, std::function<void()> f) {
  if (!state_) return *this;
  // Ownership covers the whole tween, not just the callback: with an empty owner it is killed at
  // its next turn in Advance.
  state_->owned = true;
  state_->owner = owner;
  state_->onComplete = std::move(f);
  return *this;
}
Tween& Tween::SetEase(Ease e) {
  if (state_) state_->ease = e;
  return *this;
}

namespace {

void addToWorld(const std::shared_ptr<TweenState>& s) {
  if (World* w = World::Current()) {
    w->tweens().Add(s);
  } else {
    s->killed = true;  // no frame loop will ever run it
  }
}

struct SequenceState : TweenState {
  struct Step {
    float at;
    std::function<void()> call;
    bool done = false;
  };
  std::vector<Step> steps;
  bool Apply(float) override { return true; }
  // Fires, in the order appended, each step whose time has come and has not run yet. One long
  // frame can therefore fire several.
  void Reached(double elapsed) override {
    for (auto& s : steps) {
      if (!active() || ownerGone()) return;  // a callback killed the sequence or its owner
      if (s.done || s.at > elapsed + 1e-6f) continue;
      // Marked before the call, so a step is not tried again whatever its callback does.
      s.done = true;
      if (s.call) GuardStep("sequence callback", s.call);
    }
  }
};

// Animates one property of type V. The three functions supply what differs between properties:
// reading the start, blending, and writing back. The target is looked up again on every use
// because it may be destroyed between frames.
template <class V>
struct PropertyTween : TweenState {
  Ref<SceneObject> target;
  V from{}, to{};
  std::function<void(PropertyTween&, SceneObject&)> begin;  // captures from (and a look-at's to)
  std::function<V(const V&, const V&, float)> mix;
  std::function<void(SceneObject&, const V&)> set;
  bool Begin() override {
    SceneObject* o = target.get();
    if (!o) return false;
    begin(*this, *o);
    return true;
  }
  bool Apply(float k) override {
    SceneObject* o = target.get();
    if (!o) return false;
    set(*o, mix(from, to, k));
    return true;
  }
};

glm::vec3 lerp3(const glm::vec3& a, const glm::vec3& b, float k) { return a + (b - a) * k; }

glm::quat slerpShort(const glm::quat& a, const glm::quat& b, float k) {
  glm::quat bb = glm::dot(a, b) < 0 ? -b : b;  // the shortest way round
  return glm::normalize(glm::slerp(a, bb, k));
}

template <class V>
Tween start(SceneObject* obj, V to, float duration, std::function<void(PropertyTween<V>&, SceneObject&)> begin,
            std::function<V(const V&, const V&, float)> mix, std::function<void(SceneObject&, const V&)> set) {
  auto s = std::make_shared<PropertyTween<V>>();
  s->target.reset(obj);
  s->to = to;
  s->duration = duration;
  s->begin = std::move(begin);
  s->mix = std::move(mix);
  s->set = std::move(set);
  // A null object gives a tween that is already dead, so the caller still gets a valid handle and
  // nothing is applied.
  if (!s->target) s->killed = true;
  addToWorld(s);
  return Tween(s);
}

template <class V>
Tween startFrom(SceneObject* obj, V to, float duration, V (*read)(const Transform&),
                std::function<V(const V&, const V&, float)> mix, std::function<void(SceneObject&, const V&)> set) {
  return start<V>(
      obj, to, duration, [read](PropertyTween<V>& t, SceneObject& o) { t.from = read(o.transform()); }, std::move(mix),
      std::move(set));
}

}  // namespace

Sequence::Sequence() {
  auto s = std::make_shared<SequenceState>();
  state_ = s;
  addToWorld(s);
}
Sequence::Sequence(const Ref<Object>& owner) : Sequence() {
  state_->owned = true;
  state_->owner = owner;
}
Sequence& Sequence::AppendInterval(float seconds) {
  // The running duration doubles as the time of the next callback; negative intervals count as
  // zero. Interval 0.5, callback, interval 0.25, callback puts the callbacks at 0.5 and 0.75.
  if (state_) state_->duration += seconds > 0 ? seconds : 0;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
  // The cast holds because a non-empty Sequence gets its state only from the constructor, which
  // makes a SequenceState.
  if (state_) static_cast<SequenceState*>(state_.get())->steps.push_back({state_->duration, std::move(f)});
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> f) {
  if (state_) state_->onComplete = std::move(f);
  return *this;
}
void Sequence::Kill() {
  if (state_ && state_->active()) state_->killed = true;
}
bool Sequence::IsActive() const { return state_ && state_->active(); }
bool Sequence::IsComplete() const { return state_ && state_->finished; }

void TweenManager::Add(std::shared_ptr<TweenState> s) {
  World* w = World::Current();
  s->bornFrame = (w && w->inStep()) ? w->time().frameCount : -1;
  tweens_.push_back(std::move(s));
}

void TweenManager::Advance(float dt, long frame) {
  // Walk the tweens as they stood: callbacks may start new ones (next frame).
  const size_t n = tweens_.size();
  // Goes by index up to the old size, since a callback that adds a tween can reallocate the vector
  // and would invalidate iterators.
  for (size_t i = 0; i < n; ++i) {
    auto s = tweens_[i];  // keep alive through its callback
    if (!s->active() || s->bornFrame == frame) continue;
    if (s->ownerGone()) {
      s->killed = true;
      continue;
    }
    if (!s->begun) {
      s->begun = true;
      bool began = false;
      GuardStep("tween start", [&] { began = s->Begin(); });
      // Stays false when the target is gone or Begin does not get as far as returning.
      if (!began) {
        s->killed = true;
        continue;
      }
    }
    s->elapsed += dt;
    // A zero duration jumps straight to the end value and avoids dividing by zero.
    float t = s->duration <= 0 ? 1.f : static_cast<float>(s->elapsed / s->duration);
    if (t >= 1.f - 1e-6f) t = 1.f;  // float sums of frame times land a hair short
    bool applied = false;
    GuardStep("tween", [&] { applied = s->Apply(Evaluate(s->ease, t)); });
    if (!applied) {
      s->killed = true;  // target gone (or its setter failed): end without touching anything
      continue;
    }
    // The last pass reports the exact duration, so callbacks placed at the very end fire even when
    // the summed time falls slightly short or overshoots.
    s->Reached(t >= 1.f ? s->duration : s->elapsed);
    if (!s->active() || t < 1.f) continue;
    if (s->ownerGone()) {  // a callback of this frame destroyed it
      s->killed = true;
      continue;
    }
    // Set before the callback, so IsComplete already reads true inside it and Kill there has no
    // effect.
    s->finished = true;
    if (s->onComplete) GuardStep("tween completion", s->onComplete);
  }
  std::erase_if(tweens_, [](auto& s) { return !s->active(); });
}

size_t TweenManager::activeCount() const {
  size_t n = 0;
  for (auto& s : tweens_) n += s->active();
  return n;
}

namespace tween {

Tween Move(SceneObject* obj, const glm::vec3& to, float d) {
  return startFrom<glm::vec3>(
      obj, to, d, [](const Transform& t) { return t.position(); }, lerp3,
      [](SceneObject& o, const glm::vec3& v) { o.transform().setPosition(v); });
}
Tween LocalMove(SceneObject* obj, const glm::vec3& to, float d) {
  return startFrom<glm::vec3>(
      obj, to, d, [](const Transform& t) { return t.localPosition(); }, lerp3,
      [](SceneObject& o, const glm::vec3& v) { o.transform().setLocalPosition(v); });
}
Tween LocalRotateQuat(SceneObject* obj, const glm::quat& to, float d) {
  return startFrom<glm::quat>(
      obj, to, d, [](const Transform& t) { return t.localRotation(); }, slerpShort,
      [](SceneObject& o, const glm::quat& q) { o.transform().setLocalRotation(q); });
}
Tween LocalRotate(SceneObject* obj, const glm::vec3& e, float d) { return LocalRotateQuat(obj, EulerToQuat(e), d); }
Tween Scale(SceneObject* obj, const glm::vec3& to, float d) {
  return startFrom<glm::vec3>(
      obj, to, d, [](const Transform& t) { return t.localScale(); }, lerp3,
      [](SceneObject& o, const glm::vec3& v) { o.transform().setLocalScale(v); });
}
Tween LookAt(SceneObject* obj, const glm::vec3& p, float d) {
  // The identity rotation is a placeholder; the begin function replaces it once the object's
  // position at the start is known.
  return start<glm::quat>(
      obj, glm::quat(1, 0, 0, 0), d,
      [p](PropertyTween<glm::quat>& t, SceneObject& o) {
        t.from = o.transform().rotation();
        const glm::vec3 dir = p - o.transform().position();
        // A point at the object's own position gives no direction, so the rotation stays as it is.
        t.to = glm::length(dir) > 1e-6f ? LookRotation(dir) : t.from;
      },
      slerpShort, [](SceneObject& o, const glm::quat& q) { o.transform().setRotation(q); });
}

// The start value is given, so nothing is captured at Begin. The first call to the setter already
// includes one frame: 0 to 10 over 1 second with a 0.25 second frame and the default ease passes
// 4.375.
Tween Float(const Ref<Object>& owner, float from, float to, float duration, std::function<void(float)> set) {
  struct FloatTween : TweenState {
    float from, to;
    std::function<void(float)> set;
    bool Apply(float k) override {
      set(from + (to - from) * k);
      return true;
    }
  };
  auto s = std::make_shared<FloatTween>();
  s->owned = true;
  s->owner = owner;
  s->from = from;
  s->to = to;
  s->duration = duration;
  s->set = std::move(set);
  addToWorld(s);
  return Tween(s);
}

}  // namespace tween
}  // namespace fe
