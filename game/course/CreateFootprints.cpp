#include "game/course/CreateFootprints.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace {
// Where a print sits under the runner when it is laid, and how it lies: flat
// on the ground, a little toed out; the left one is the mirrored right.
const glm::vec3 kLeftPos{0.09445851f, 0.0401001f, 0.0694181f};
const glm::vec3 kLeftScale{-0.1400001f, 0.2101441f, 0.210144f};
const glm::vec3 kRightPos{-0.05598212f, 0.0401001f, 0.06157207f};
const glm::vec3 kRightScale{0.1400001f, 0.2101441f, 0.210144f};
const glm::vec3 kFlat{90.f, 0.f, -176.995f};
}  // namespace

namespace {
// A sole in the unit square, toes toward -y: the forefoot (ball and toes,
// a little wider on the big toe's side) and the heel, with the arch between
// them left out, as a shoe prints on soft ground.
const std::vector<glm::vec2> kForefoot{{-0.30f, -0.40f}, {-0.14f, -0.50f}, {0.06f, -0.50f},  {0.22f, -0.44f},
                                       {0.32f, -0.30f},  {0.35f, -0.12f},  {0.30f, 0.04f},   {0.18f, 0.12f},
                                       {-0.16f, 0.10f},  {-0.28f, 0.00f},  {-0.34f, -0.16f}, {-0.35f, -0.30f}};
const std::vector<glm::vec2> kHeel{{-0.24f, 0.22f}, {0.22f, 0.24f},  {0.27f, 0.34f}, {0.20f, 0.45f},
                                   {0.00f, 0.50f},  {-0.20f, 0.45f}, {-0.27f, 0.33f}};

// A convex outline as a fan round its centre.
void AddFan(const std::vector<glm::vec2>& outline, std::vector<glm::vec3>& vertices, std::vector<int>& indices) {
  glm::vec2 centre(0);
  for (glm::vec2 p : outline) centre += p;
  centre /= static_cast<float>(outline.size());
  const int base = static_cast<int>(vertices.size());
  vertices.emplace_back(centre, 0.f);
  for (glm::vec2 p : outline) vertices.emplace_back(p, 0.f);
  const int n = static_cast<int>(outline.size());
  for (int i = 0; i < n; ++i) indices.insert(indices.end(), {base, base + 1 + i, base + 1 + (i + 1) % n});
}

fe::Color Mix(const fe::Color& a, const fe::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool IsBelow(const fe::SceneObject* o, const fe::SceneObject* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}
}  // namespace

void CreateFootprints::ShapeAsSole(fe::MeshRenderer& r) {
  r.mesh = "custom";
  r.size = {1, 1, 1};
  r.vertices.clear();
  r.indices.clear();
  AddFan(kForefoot, r.vertices, r.indices);
  AddFan(kHeel, r.vertices, r.indices);
  r.cullBackFaces = false;
}

float CreateFootprints::FadeAt(float age) {
  const float t = std::clamp((age - kFadeFrom) / (kLifetime - kFadeFrom), 0.f, 1.f);
  return t * t * (3 - 2 * t);
}

void CreateFootprints::Update() {
  const auto* zone = gameObject().GetComponent<fe::MeshRenderer>();
  const float dt = fe::Time::deltaTime();
  laid_.erase(std::remove_if(laid_.begin(), laid_.end(), [](const Laid& l) { return !l.renderer; }), laid_.end());
  for (Laid& l : laid_) {
    l.age += dt;
    if (zone) l.renderer->color = Mix(l.color, zone->color, FadeAt(l.age));
  }
}

void CreateFootprints::OnTriggerEnter(fe::Collider* other) {
  if (!other) return;
  const std::string& name = other->gameObject().name();
  // Prints are laid at the player's feet, so only the player's own feet lay
  // them: a robot stepping in would otherwise print under the player.
  const bool players = dollyCart1 && IsBelow(&other->gameObject(), dollyCart1.get());
  if (players && name == "CubeFootL")
    Lay(footprintL, kLeftPos, kLeftScale);
  else if (players && name == "CubeFootR")
    Lay(footprintR, kRightPos, kRightScale);
  fe::log::From(*this, name);
}

void CreateFootprints::Lay(const fe::Ref<fe::SceneObject>& templ, const glm::vec3& localPos,
                           const glm::vec3& localScale) {
  if (!templ || !dollyCart1) return;
  fe::SceneObject* print = fe::Instantiate(templ.get(), dollyCart1.get());
  if (!print) return;
  print->SetActive(true);
  print->transform().setLocalPosition(localPos);
  // Flat on the ground, toes the way the runner is heading.
  const glm::vec3 ahead = dollyCart1->transform().forward();
  print->transform().setEulerAngles(kFlat + glm::vec3(0, glm::degrees(std::atan2(ahead.x, ahead.z)), 0));
  print->transform().setLocalScale(localScale);
  fe::World::Get().Destroy(print, kLifetime);
  if (auto* r = print->GetComponent<fe::MeshRenderer>()) {
    ShapeAsSole(*r);
    laid_.push_back({r, r->color, 0});
  }
  // Left where it was laid while the runner moves on.
  print->SetParent(&gameObject(), true);
}

FE_REGISTER(CreateFootprints) {
  t.Field("footprintL", &CreateFootprints::footprintL)
      .Field("footprintR", &CreateFootprints::footprintR)
      .Field("dollyCart1", &CreateFootprints::dollyCart1);
}
