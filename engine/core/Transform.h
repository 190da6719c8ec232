#pragma once
#include <atomic>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fe {

class SceneObject;

// Placement of a SceneObject. Space: x right, y up, z forward (an object's
// forward is its +z). Euler angles are degrees applied z, then x, then y
// (R = Ry * Rx * Rz): positive x pitches the forward axis down, positive y
// turns it right. Angles read back in [0, 360).
class Transform {
 public:
  explicit Transform(SceneObject* owner) : owner_(owner) {}

  SceneObject* object() const { return owner_; }
  Transform* parent() const;

  glm::vec3 localPosition() const { return localPosition_; }
  glm::quat localRotation() const { return localRotation_; }
  glm::vec3 localScale() const { return localScale_; }
  glm::vec3 localEulerAngles() const;
  void setLocalPosition(const glm::vec3& p);
  void setLocalRotation(const glm::quat& q);
  void setLocalScale(const glm::vec3& s);
  void setLocalEulerAngles(const glm::vec3& e);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 eulerAngles() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& p);
  void setRotation(const glm::quat& q);
  void setEulerAngles(const glm::vec3& e);

  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }

  // Rotates so that forward points at `target` (world up).
  void LookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});

  // Recomputes the local placement so the world placement stays as it is
  // under `newParent` (used by SceneObject::SetParent with keepWorld).
  void rebaseTo(const Transform* newParent);

  void markDirty();
  // Under a new parent (or none): its world placement is read afresh.
  void parentChanged();

  // The last change epoch in which this transform or one below it changed
  // locally: a new position, rotation, scale or parent. A subtree whose
  // stamp is older than an epoch has stood still (in itself) since then.
  uint64_t changeStamp() const { return changeStamp_; }
  // The same for what can carry the objects below nearer or farther: a new
  // position, scale or parent (turns aside).
  uint64_t reachStamp() const { return reachStamp_; }
  // Begins a new change epoch and returns it: changes from now on carry at
  // least that stamp. Whoever watches for changes keeps its own epoch.
  static uint64_t AdvanceChangeEpoch() { return changeEpoch_.fetch_add(1, std::memory_order_relaxed) + 1; }

 private:
  SceneObject* owner_;
  glm::vec3 localPosition_{0.f};
  glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
  glm::vec3 localScale_{1.f};
  // The local matrix, worked out when first needed after a local change.
  mutable glm::mat4 local_{1.f};
  mutable bool localDirty_ = true;
  // Worked out when first asked for after a change here or above: the world
  // matrix, its inverse (for the world matrix as it is) and the world
  // rotation. Dirty here means dirty in every transform below.
  mutable glm::mat4 world_{1.f};
  mutable glm::mat4 inverse_{1.f};
  mutable glm::quat rotation_{1.f, 0.f, 0.f, 0.f};
  mutable bool dirty_ = true;
  mutable bool rotationDirty_ = true;
  mutable bool inverseKnown_ = false;
  // Stamps this transform and its ancestors with the current epoch (up to
  // the first that has it already: its own ancestors have it too).
  void stampChange(bool reach);
  // Atomic: scenes loading in the background place their objects off the
  // main thread.
  inline static std::atomic<uint64_t> changeEpoch_{1};
  uint64_t changeStamp_ = changeEpoch_.load(std::memory_order_relaxed);
  uint64_t reachStamp_ = changeStamp_;
};

// Euler helpers shared by Transform, tweens and the scene loader.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);
float WrapDegrees(float a);  // into [0, 360)
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0});

}  // namespace fe
