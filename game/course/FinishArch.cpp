/*
 * Builds the finish gate from simple meshes and swings its two leaves. Awake runs Build, which
 * makes the visible parts through Piece and keeps references to the two hinge objects alone.
 * Update turns the Animator's "Open" flag into a target angle, steps angle_ toward it and rotates
 * the hinges, which carry the leaves as their children. Sizes and colours are read only while
 * building, so later changes to them do not alter the arch.
 */
#include "game/course/FinishArch.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

void FinishArch::Awake() {
  // A hinge already present means the arch is built; a second set of parts would overlap the
  // first.
  if (!hingeL_) Build();
}

fe::SceneObject* FinishArch::Piece(fe::SceneObject* parent, const char* name, glm::vec3 at, glm::vec3 size, fe::Color c,
                                   const char* mesh) {
  fe::SceneObject* o = fe::World::Get().CreateObject(name, parent);
  o->setLayer(fe::kIgnoreRaycastLayer);  // never something the runners stand on
  o->transform().setLocalPosition(at);
  auto* mr = o->AddComponent<fe::MeshRenderer>();
  mr->mesh = mesh;
  // The size goes to the mesh and not to the transform's scale, so children such as the banner's
  // squares keep unscaled offsets.
  mr->size = size;
  mr->color = c;
  return o;
}

void FinishArch::Build() {
  fe::SceneObject* root = &gameObject();
  const float half = width * 0.5f;
  const float beamY = height - 0.4f;
  for (float side : {-1.f, 1.f}) {
    Piece(root, side < 0 ? "PostL" : "PostR", {side * half, beamY * 0.5f, 0}, {0.36f, beamY, 0.36f}, postColor,
          "cylinder");
    Piece(root, side < 0 ? "FootL" : "FootR", {side * half, 0.1f, 0}, {0.7f, 0.2f, 0.7f}, bannerColor);
  }
  fe::SceneObject* banner = Piece(root, "Banner", {0, beamY + 0.05f, 0}, {width + 0.6f, 0.8f, 0.25f}, bannerColor);
  // A chequered strip on both faces: two rows of squares.
  const int squares = std::max(4, static_cast<int>(width / 0.3f));
  // Worked back from the whole count so the squares fill the width exactly: a width of 5 gives 16
  // squares of 0.3125.
  const float step = width / static_cast<float>(squares);
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < squares; ++i) {
      const bool dark = (i + row) % 2 == 0;
      const float x = -half + step * (static_cast<float>(i) + 0.5f);
      const float y = -0.17f + 0.34f * static_cast<float>(row);
      // Slightly deeper than the banner (0.27 against 0.25), so one box shows on both faces.
      Piece(banner, "Check", {x, y, 0}, {step, 0.3f, 0.27f},
            dark ? fe::Color{0.08f, 0.08f, 0.1f, 1} : fe::Color{0.97f, 0.97f, 0.97f, 1});
    }
  // The leaves hang from hinges at the posts and meet in the middle.
  for (float side : {-1.f, 1.f}) {
    fe::SceneObject* hinge = fe::World::Get().CreateObject(side < 0 ? "HingeL" : "HingeR", root);
    hinge->transform().setLocalPosition({side * (half - 0.2f), 0, 0});
    // At width 6 the hinges sit at 2.8 either side and each leaf is 2.75 long, leaving a gap of
    // 0.1 in the middle.
    const float leaf = half - 0.25f;
    Piece(hinge, "Leaf", {-side * leaf * 0.5f, 0.65f, 0}, {leaf, 0.7f, 0.08f}, gateColor);
    Piece(hinge, "Rail", {-side * leaf * 0.5f, 1.05f, 0}, {leaf, 0.1f, 0.12f}, postColor);
    (side < 0 ? hingeL_ : hingeR_) = hinge;
  }
}

void FinishArch::Update() {
  auto* anim = GetComponent<fe::Animator>();
  const float target = anim && anim->GetBool("Open") ? openAngle : 0.f;
  const float stepDeg = swingSpeed * fe::Time::deltaTime();
  // The min and max stop the last step at the target, so the leaves neither overshoot nor jitter.
  angle_ = angle_ < target ? std::min(target, angle_ + stepDeg) : std::max(target, angle_ - stepDeg);
  // Both leaves swing away from the runner (toward +z, its direction of travel).
  if (hingeL_) hingeL_->transform().setLocalEulerAngles({0, -angle_, 0});
  if (hingeR_) hingeR_->transform().setLocalEulerAngles({0, angle_, 0});
}

FE_REGISTER(FinishArch) {
  t.Field("width", &FinishArch::width)
      .Field("height", &FinishArch::height)
      .Field("openAngle", &FinishArch::openAngle)
      .Field("swingSpeed", &FinishArch::swingSpeed)
      .Field("postColor", &FinishArch::postColor)
      .Field("bannerColor", &FinishArch::bannerColor)
      .Field("gateColor", &FinishArch::gateColor);
}
