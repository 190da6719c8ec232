#include "engine/tween/Tween.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace fe {

float Evaluate(Ease e, float t) {
  switch (e) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutQuad:
    default: return 1 - (1 - t) * (1 - t);
  }
}

void Tween::Kill() {
  if (state_ && state_->active()) state_->killed = true;
}
bool Tween::IsActive() const { return state_ && state_->active(); }
bool Tween::IsComplete() const { return state_ && state_->finished; }
Tween& Tween::OnComplete(std::function<void()> f) {
  if (state_) state_->onComplete = std::move(f);
  return *this;
}
Tween& Tween::SetEase(Ease e) {
  if (state_) state_->ease = e;
  return *this;
}

namespace {

struct SequenceState : TweenState {
  std::vector<std::function<void()>> callbacks;
  bool Apply(float) override { return true; }
};

template <class V>
struct PropertyTween : TweenState {
  Ref<SceneObject> target;
  V from, to;
  std::function<V(const V&, const V&, float)> mix;
  std::function<void(SceneObject&, const V&)> set;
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
Tween start(SceneObject* obj, V from, V to, float duration, std::function<V(const V&, const V&, float)> mix,
            std::function<void(SceneObject&, const V&)> set) {
  auto s = std::make_shared<PropertyTween<V>>();
  s->target.reset(obj);
  s->from = from;
  s->to = to;
  s->duration = duration;
  s->mix = std::move(mix);
  s->set = std::move(set);
  if (!obj) s->finished = true;
  World::Get().tweens().Add(s);
  return Tween(s);
}

}  // namespace

Sequence::Sequence() {
  auto s = std::make_shared<SequenceState>();
  state_ = s;
  World::Get().tweens().Add(s);
}
Sequence& Sequence::AppendInterval(float seconds) {
  state_->duration += seconds > 0 ? seconds : 0;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
  static_cast<SequenceState*>(state_.get())->callbacks.push_back(std::move(f));
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> f) {
  state_->onComplete = std::move(f);
  return *this;
}
void Sequence::Kill() {
  if (state_->active()) state_->killed = true;
}
bool Sequence::IsActive() const { return state_->active(); }
Tween Sequence::handle() const { return Tween(state_); }

void TweenManager::Advance(float dt) {
  // Walk the tweens as they stood: callbacks may start new ones (next frame).
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    auto s = tweens_[i];  // keep alive through its callback
    if (!s->active()) continue;
    s->elapsed += dt;
    const float t = s->duration <= 0 ? 1.f : std::min(1.f, s->elapsed / s->duration);
    if (!s->Apply(Evaluate(s->ease, t))) {
      s->killed = true;  // target gone: end without touching anything
      continue;
    }
    if (t >= 1.f) {
      s->finished = true;
      if (auto* seq = dynamic_cast<SequenceState*>(s.get()))
        for (auto& cb : seq->callbacks)
          if (cb) cb();
      if (s->onComplete) s->onComplete();
    }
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
  return start<glm::vec3>(obj, obj ? obj->transform().position() : to, to, d, lerp3,
                          [](SceneObject& o, const glm::vec3& v) { o.transform().setPosition(v); });
}
Tween LocalMove(SceneObject* obj, const glm::vec3& to, float d) {
  return start<glm::vec3>(obj, obj ? obj->transform().localPosition() : to, to, d, lerp3,
                          [](SceneObject& o, const glm::vec3& v) { o.transform().setLocalPosition(v); });
}
Tween LocalRotateQuat(SceneObject* obj, const glm::quat& to, float d) {
  return start<glm::quat>(obj, obj ? obj->transform().localRotation() : to, to, d, slerpShort,
                          [](SceneObject& o, const glm::quat& q) { o.transform().setLocalRotation(q); });
}
Tween LocalRotate(SceneObject* obj, const glm::vec3& e, float d) { return LocalRotateQuat(obj, EulerToQuat(e), d); }
Tween Scale(SceneObject* obj, const glm::vec3& to, float d) {
  return start<glm::vec3>(obj, obj ? obj->transform().localScale() : to, to, d, lerp3,
                          [](SceneObject& o, const glm::vec3& v) { o.transform().setLocalScale(v); });
}
Tween LookAt(SceneObject* obj, const glm::vec3& p, float d) {
  glm::quat from = obj ? obj->transform().rotation() : glm::quat(1, 0, 0, 0);
  glm::quat to = obj ? LookRotation(p - obj->transform().position()) : from;
  return start<glm::quat>(obj, from, to, d, slerpShort,
                          [](SceneObject& o, const glm::quat& q) { o.transform().setRotation(q); });
}

Tween Float(const Ref<Object>& owner, float from, float to, float duration, std::function<void(float)> set) {
  struct FloatTween : TweenState {
    Ref<Object> owner;
    float from, to;
    std::function<void(float)> set;
    bool Apply(float k) override {
      if (!owner) return false;
      set(from + (to - from) * k);
      return true;
    }
  };
  auto s = std::make_shared<FloatTween>();
  s->owner = owner;
  s->from = from;
  s->to = to;
  s->duration = duration;
  s->set = std::move(set);
  World::Get().tweens().Add(s);
  return Tween(s);
}

}  // namespace tween
}  // namespace fe
