#include "engine/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/TransformMatrix.h"

namespace fe {

float WrapDegrees(float a) {
  float r = std::fmod(a, 360.f);
  if (r < 0) r += 360.f;
  if (r >= 360.f || r == 0.f) r = 0.f;  // also turns -0 into 0
  // Values a hair under 360 from float noise read as 0.
  if (r > 359.9999f) r = 0.f;
  return r;
}

namespace {
// angleAxis, whose turn by +0 is the identity (1, +0, +0, +0) to the bit:
// limbs swing about one axis, so most turns need no sine or cosine.
bool IsPlusZero(float radians) { return radians == 0 && !std::signbit(radians); }
glm::quat AxisTurn(float radians, const glm::vec3& axis) {
  if (IsPlusZero(radians)) return {1.f, 0.f, 0.f, 0.f};
  return glm::angleAxis(radians, axis);
}
}  // namespace

glm::quat EulerToQuat(const glm::vec3& e) {
  const glm::vec3 r = glm::radians(e);
  // A joint's swing about x alone is one half-angle sine and cosine (the
  // product with the identities on either side only makes its zeros +0).
  if (IsPlusZero(r.y) && IsPlusZero(r.z)) {
    const glm::quat q = AxisTurn(r.x, glm::vec3(1, 0, 0));
    return {q.w, q.x + 0.f, 0.f, 0.f};
  }
  return AxisTurn(r.y, glm::vec3(0, 1, 0)) * AxisTurn(r.x, glm::vec3(1, 0, 0)) * AxisTurn(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm is column-major: m[col][row]. M = Ry * Rx * Rz.
  auto at = [&](int row, int col) { return m[col][row]; };
  const float s = glm::clamp(-at(1, 2), -1.f, 1.f);
  float x = std::asin(s), y, z;
  if (std::abs(s) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {  // gimbal lock: put all the yaw in y
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0.f;
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
  // Lengths compared by their squares: a cart asks every frame.
  const float ff = glm::dot(forward, forward);
  glm::vec3 f = ff > 1e-12f ? forward * glm::inversesqrt(ff) : glm::vec3(0, 0, 1);
  glm::vec3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(glm::vec3(0, 0, 1), f);
  if (glm::dot(r, r) < 1e-12f) r = glm::vec3(1, 0, 0);
  r = glm::normalize(r);
  const glm::vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

Transform* Transform::parent() const {
  SceneObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
  // What is dirty here is dirty below: each is worked out from its parent's.
  if (dirty_ && rotationDirty_) return;
  dirty_ = rotationDirty_ = true;
  for (size_t i = 0, n = owner_->childCount(); i < n; ++i) owner_->child(i)->transform().markDirty();
}

void Transform::stampChange(bool reach) {
  const uint64_t epoch = changeEpoch_.load(std::memory_order_relaxed);
  for (Transform* t = this; t && (t->changeStamp_ != epoch || (reach && t->reachStamp_ != epoch)); t = t->parent()) {
    t->changeStamp_ = epoch;
    if (reach) t->reachStamp_ = epoch;
  }
}

void Transform::parentChanged() {
  // Its own stamp may be this epoch's already, its new parent's not yet.
  changeStamp_ = reachStamp_ = changeEpoch_.load(std::memory_order_relaxed);
  if (Transform* p = parent()) p->stampChange(true);
  markDirty();
}

void Transform::setLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  localDirty_ = true;
  stampChange(true);
  markDirty();
}
void Transform::setLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  localDirty_ = true;
  stampChange(false);
  markDirty();
}
void Transform::setLocalScale(const glm::vec3& s) {
  localScale_ = s;
  localDirty_ = true;
  stampChange(true);
  markDirty();
}
void Transform::setLocalEulerAngles(const glm::vec3& e) {
  // Turns about the axes are unit quaternions already: no normalising.
  localRotation_ = EulerToQuat(e);
  localDirty_ = true;
  stampChange(false);
  markDirty();
}
glm::vec3 Transform::localEulerAngles() const { return QuatToEuler(localRotation_); }

const glm::mat4& Transform::localToWorld() const {
  if (dirty_) {
    if (localDirty_) {
      local_ = ComposeTRS(localPosition_, localRotation_, localScale_);
      localDirty_ = false;
    }
    const Transform* p = parent();
    world_ = p ? p->localToWorld() * local_ : local_;
    dirty_ = false;
    inverseKnown_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocal() const {
  const glm::mat4& m = localToWorld();
  if (!inverseKnown_) {
    // Placements are affine (no projection): the 3 x 3 part's inverse and the
    // translation taken back through it.
    inverse_ = glm::affineInverse(m);
    inverseKnown_ = true;
  }
  return inverse_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
  if (rotationDirty_) {
    const Transform* p = parent();
    rotation_ = p ? glm::normalize(p->rotation() * localRotation_) : localRotation_;
    rotationDirty_ = false;
  }
  return rotation_;
}

glm::vec3 Transform::eulerAngles() const { return QuatToEuler(rotation()); }

glm::vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& p) {
  const Transform* par = parent();
  setLocalPosition(par ? glm::vec3(par->worldToLocal() * glm::vec4(p, 1.f)) : p);
}

void Transform::setRotation(const glm::quat& q) {
  const Transform* par = parent();
  setLocalRotation(par ? glm::inverse(par->rotation()) * q : q);
}

void Transform::setEulerAngles(const glm::vec3& e) { setRotation(EulerToQuat(e)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const { return glm::vec3(localToWorld() * glm::vec4(p, 1.f)); }
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(worldToLocal() * glm::vec4(p, 1.f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
  const glm::vec3 d = target - position();
  if (glm::length(d) < 1e-6f) return;
  setRotation(LookRotation(d, worldUp));
}

void Transform::rebaseTo(const Transform* newParent) {
  const glm::mat4 world = localToWorld();
  const glm::mat4 local = newParent ? glm::inverse(newParent->localToWorld()) * world : world;
  glm::vec3 c0(local[0]), c1(local[1]), c2(local[2]);
  glm::vec3 s(glm::length(c0), glm::length(c1), glm::length(c2));
  localPosition_ = glm::vec3(local[3]);
  if (s.x > 1e-12f && s.y > 1e-12f && s.z > 1e-12f) {
    // A matrix fixes the scale's signs only up to a rotation; keep the signs
    // the object had where they fit, so a mirrored axis stays the same axis.
    glm::vec3 sign(localScale_.x < 0 ? -1.f : 1.f, localScale_.y < 0 ? -1.f : 1.f, localScale_.z < 0 ? -1.f : 1.f);
    const bool mirrored = glm::determinant(glm::mat3(c0, c1, c2)) < 0;
    if (mirrored != (sign.x * sign.y * sign.z < 0)) sign.x = -sign.x;
    s *= sign;
    localRotation_ = glm::normalize(glm::quat_cast(glm::mat3(c0 / s.x, c1 / s.y, c2 / s.z)));
  }  // a zero scale has no rotation to read: keep the old one
  localScale_ = s;
  localDirty_ = true;
  stampChange(true);
  markDirty();
}

}  // namespace fe
