#pragma once
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Moves the joints of a CharacterModel from its object's Animator: "Speed"
// (1.5 x metres per second) sets the stride or the pedalling, 0 stands
// still; "Win" raises and waves the arms with little hops.
class CharacterAnimDriver : public fe::Component {
 public:
  // The joint pitches this frame, in degrees (positive swings back), for tests
  // and the debug inspector.
  struct Pose {
    float hipL = 0, hipR = 0, kneeL = 0, kneeR = 0;
    float shoulderL = 0, shoulderR = 0, elbowL = 0, elbowR = 0;
    float lift = 0;  // of the hips above their rest height
  };
  const Pose& pose() const { return pose_; }
  // Completed stride (or crank) cycles since the start.
  float cycles() const { return phase_ / glm::two_pi<float>(); }

  void Start() override;
  void Update() override;

 private:
  void Bind();
  void Run(float metresPerSecond, float dt);
  void Ride(float metresPerSecond, float dt);
  void Celebrate(float dt);
  void Apply();

  // A joint and the turn last given to it.
  struct Joint {
    fe::Ref<fe::SceneObject> object;
    glm::vec3 angles{0};
    glm::quat turned{1, 0, 0, 0};
    bool set = false;
    void Turn(const glm::vec3& degrees);
  };

  fe::Ref<fe::Animator> anim_;
  const float* speed_ = nullptr;  // the animator's "Speed" and "Win", once set
  const bool* win_ = nullptr;
  fe::Ref<fe::SceneObject> body_, torso_;
  Joint shoulder_[2], elbow_[2], hip_[2], knee_[2], crank_, wheel_[2];
  bool rider_ = false;
  float restHeight_ = 0, restLean_ = 0;
  float phase_ = 0, winTime_ = 0;
  Pose pose_;
};
