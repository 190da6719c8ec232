#include "game/course/CharacterAnimDriver.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "game/course/CharacterModel.h"

namespace {
constexpr float kTau = glm::two_pi<float>();
const float kCos06 = std::cos(0.6f), kSin06 = std::sin(0.6f);

// Knee angle (degrees, bending back) and hip angle that put a foot at
// (forward, down) from the hip with the model's thigh and shin.
void LegTo(float forward, float down, float& hip, float& knee) {
  const float a = CharacterModel::kThigh, b = CharacterModel::kShin;
  const float d = std::clamp(std::sqrt(forward * forward + down * down), 0.05f, a + b - 1e-3f);
  const float kneeInner = std::acos(std::clamp((a * a + b * b - d * d) / (2 * a * b), -1.f, 1.f));
  const float toFoot = std::atan2(forward, down);  // from straight down, forward positive
  const float hipOffset = std::acos(std::clamp((a * a + d * d - b * b) / (2 * a * d), -1.f, 1.f));
  // The knee points forward: thigh ahead of the foot line, shin bent back.
  hip = -glm::degrees(toFoot + hipOffset);
  knee = glm::degrees(glm::pi<float>() - kneeInner);
}
}  // namespace

void CharacterAnimDriver::Start() { Bind(); }

void CharacterAnimDriver::Bind() {
  fe::SceneObject& o = gameObject();
  anim_ = o.GetComponent<fe::Animator>();
  speed_ = nullptr;
  win_ = nullptr;
  auto* model = o.GetComponent<CharacterModel>();
  rider_ = model && model->style == "rider";
  body_ = o.Find("Body");
  torso_ = o.Find("Body/Torso");
  const char* sides[] = {"L", "R"};
  for (int i = 0; i < 2; ++i) {
    const std::string s = sides[i];
    shoulder_[i] = {o.Find("Body/Torso/Shoulder" + s)};
    elbow_[i] = {o.Find("Body/Torso/Shoulder" + s + "/Elbow" + s)};
    hip_[i] = {o.Find("Body/Hip" + s)};
    knee_[i] = {o.Find("Body/Hip" + s + "/Knee" + s)};
  }
  crank_ = {o.Find("Bike/Crank")};
  wheel_[0] = {o.Find("Bike/WheelBack")};
  wheel_[1] = {o.Find("Bike/WheelFront")};
  if (body_) restHeight_ = body_->transform().localPosition().y;
  if (torso_) restLean_ = torso_->transform().localEulerAngles().x;
}

void CharacterAnimDriver::Update() {
  if (!anim_) return;
  const float dt = fe::Time::deltaTime() * std::max(anim_->speed, 0.f);
  if (!speed_) speed_ = anim_->FloatSlot("Speed");
  if (!win_) win_ = anim_->BoolSlot("Win");
  const float v = std::max(speed_ ? *speed_ : 0.f, 0.f) / 1.5f;
  if (win_ && *win_) {
    Celebrate(dt);
  } else {
    winTime_ = 0;
    if (rider_)
      Ride(v, dt);
    else
      Run(v, dt);
  }
  Apply();
}

void CharacterAnimDriver::Run(float v, float dt) {
  pose_ = {};
  if (v < 0.05f) return;  // standing
  // Longer strides as the pace rises; the cadence follows from them.
  const float stride = std::min(0.9f + 0.45f * v, 2.6f);
  phase_ = std::fmod(phase_ + dt * kTau * v / stride, kTau * 1000.f);
  const float run = std::clamp((v - 1.6f) / 1.2f, 0.f, 1.f);  // 0 walking, 1 running
  const float swing = 22.f + 20.f * run;
  const float s = std::sin(phase_), c = std::cos(phase_);
  // Left leg forward when s > 0 (a negative pitch swings forward).
  pose_.hipL = -swing * s;
  pose_.hipR = swing * s;
  // The knee folds as the leg comes through behind the body, 0.6 rad after
  // the hip: cos(phase + 0.6).
  const float fold = 15.f + 75.f * run, through = c * kCos06 - s * kSin06;
  pose_.kneeL = 8.f + fold * std::max(0.f, through);
  pose_.kneeR = 8.f + fold * std::max(0.f, -through);
  const float arm = 18.f + 22.f * run;
  pose_.shoulderL = arm * s;
  pose_.shoulderR = -arm * s;
  pose_.elbowL = pose_.elbowR = -(25.f + 60.f * run);
  pose_.lift = (0.015f + 0.04f * run) * std::abs(s);
}

void CharacterAnimDriver::Ride(float v, float dt) {
  pose_ = {};
  // Hands on the bars; a resting rider keeps the pedals level.
  pose_.shoulderL = pose_.shoulderR = -30.f;
  pose_.elbowL = pose_.elbowR = -20.f;
  if (v >= 0.05f) phase_ = std::fmod(phase_ + dt * kTau * std::clamp(0.35f + 0.4f * v, 0.4f, 1.8f), kTau * 1000.f);
  const float hipY = CharacterModel::kSeatHeight;
  for (int i = 0; i < 2; ++i) {
    const float a = phase_ + (i == 0 ? 0.f : glm::pi<float>());
    const float fwd = CharacterModel::kCrankForward + CharacterModel::kCrankRadius * std::sin(a);
    const float down = hipY - (CharacterModel::kCrankHeight + CharacterModel::kCrankRadius * std::cos(a)) - 0.06f;
    float h, k;
    LegTo(fwd, down, h, k);
    (i == 0 ? pose_.hipL : pose_.hipR) = h;
    (i == 0 ? pose_.kneeL : pose_.kneeR) = k;
  }
}

void CharacterAnimDriver::Celebrate(float dt) {
  winTime_ += dt;
  pose_ = {};
  const float wave = 15.f * std::sin(winTime_ * kTau * 2.f);
  pose_.shoulderL = -165.f + wave;
  pose_.shoulderR = -165.f - wave;
  pose_.elbowL = pose_.elbowR = -15.f;
  if (!rider_)
    pose_.lift = 0.08f * std::abs(std::sin(winTime_ * kTau * 1.2f));
  else {
    pose_.hipL = pose_.hipR = -70.f;
    pose_.kneeL = pose_.kneeR = 90.f;
  }
}

void CharacterAnimDriver::Joint::Turn(const glm::vec3& degrees) {
  if (!object) return;
  fe::Transform& t = object->transform();
  // A joint held still (the elbows at a steady pace, a standing runner)
  // keeps its tree clean, unless something else turned it meanwhile.
  if (set && degrees == angles && t.localRotation() == turned) return;
  t.setLocalEulerAngles(degrees);
  angles = degrees;
  turned = t.localRotation();
  set = true;
}

void CharacterAnimDriver::Apply() {
  hip_[0].Turn({pose_.hipL, 0, 0});
  hip_[1].Turn({pose_.hipR, 0, 0});
  knee_[0].Turn({pose_.kneeL, 0, 0});
  knee_[1].Turn({pose_.kneeR, 0, 0});
  // Shoulders also spread a little sideways when raised.
  const float spread = std::clamp(-std::min(pose_.shoulderL, 0.f) / 165.f, 0.f, 1.f) * 12.f;
  shoulder_[0].Turn({pose_.shoulderL, 0, -spread - 4.f});
  shoulder_[1].Turn({pose_.shoulderR, 0, spread + 4.f});
  elbow_[0].Turn({pose_.elbowL, 0, 0});
  elbow_[1].Turn({pose_.elbowR, 0, 0});
  if (body_) {
    glm::vec3 p = body_->transform().localPosition();
    p.y = restHeight_ + pose_.lift;
    if (p != body_->transform().localPosition()) body_->transform().setLocalPosition(p);
  }
  crank_.Turn({glm::degrees(phase_), 0, 0});
  // The wheels turn with the crank through the gear, a whole number of
  // crank turns (the phase wraps) always bringing them back round as well.
  for (Joint& w : wheel_) w.Turn({glm::degrees(std::fmod(phase_ * CharacterModel::kGear, kTau * 2.f)), 0, 0});
}

FE_REGISTER(CharacterAnimDriver) {}
