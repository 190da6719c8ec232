#pragma once
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// The finish marker's model: an arch with a chequered banner across the
// track and two low gate leaves between its posts. The leaves swing open
// while the Animator on this object has "Open" set, and close when it is
// cleared. Built from generated meshes when the object first wakes.
class FinishArch : public fe::Component {
 public:
  float width = 6;      // between the posts
  float height = 3.4f;  // to the banner's top
  float openAngle = 100;
  float swingSpeed = 140;  // degrees per second
  fe::Color postColor{0.93f, 0.93f, 0.95f, 1};
  fe::Color bannerColor{0.85f, 0.12f, 0.12f, 1};
  fe::Color gateColor{0.98f, 0.75f, 0.1f, 1};

  void Awake() override;
  void Update() override;

  // Current opening of the leaves in degrees (0 closed).
  float opening() const { return angle_; }

 private:
  void Build();
  fe::SceneObject* Piece(fe::SceneObject* parent, const char* name, glm::vec3 at, glm::vec3 size, fe::Color c,
                         const char* mesh = "box");

  fe::Ref<fe::SceneObject> hingeL_, hingeR_;
  float angle_ = 0;
};
