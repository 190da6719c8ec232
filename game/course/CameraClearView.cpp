#include "game/course/CameraClearView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/course/CharacterControl.h"

namespace {

// Where the segment a -> b enters the box grown by r, or false when it misses.
bool SegmentMeetsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi, float r) {
  lo -= glm::vec3(r);
  hi += glm::vec3(r);
  float t0 = 0, t1 = 1;
  const glm::vec3 d = b - a;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-9f) {
      if (a[k] < lo[k] || a[k] > hi[k]) return false;
      continue;
    }
    float u = (lo[k] - a[k]) / d[k], v = (hi[k] - a[k]) / d[k];
    if (u > v) std::swap(u, v);
    t0 = std::max(t0, u);
    t1 = std::min(t1, v);
    if (t0 > t1) return false;
  }
  return true;
}

float DistanceToBox(glm::vec3 p, glm::vec3 lo, glm::vec3 hi) { return glm::length(p - glm::clamp(p, lo, hi)); }

constexpr float kBesideRunner = 0.6f;

}  // namespace

void CameraClearView::Collect(fe::SceneObject* object, bool runner, bool grows) {
  if (!object || object == target.get()) return;
  Unit u;
  u.object = object;
  u.runner = runner;
  u.grows = grows;
  Refresh(u);
  if (runner)
    if (auto* c = object->GetComponent<CharacterControl>()) u.label = c->canvasName;
  if (!u.parts.empty() || grows) units_.push_back(std::move(u));
}

void CameraClearView::Refresh(Unit& u) {
  const auto renderers = u.object->GetComponentsInChildren<fe::MeshRenderer>(true);
  if (renderers.size() == u.parts.size()) return;
  std::vector<Part> parts;
  for (auto* r : renderers) {
    auto known = std::find_if(u.parts.begin(), u.parts.end(), [&](const Part& p) { return p.renderer.get() == r; });
    parts.push_back({r, known != u.parts.end() ? known->alpha : r->color.a});
  }
  u.parts = std::move(parts);
}

void CameraClearView::Start() {
  if (!target) fe::log::From(*this, "no target runner; nothing is kept out of the camera's way");
  for (auto& c : containers)
    if (c)
      for (auto* child : c->childrenView()) Collect(child, false, false);
  for (auto& u : units) Collect(u.get(), false, true);
  for (auto* o : fe::World::Get().activeScene().AllObjects())
    if (o->GetComponent<CharacterControl>()) Collect(o, true, true);
}

bool CameraClearView::InTheWay(const Unit& u, glm::vec3 eye, glm::vec3 look, float& nearest) const {
  bool meets = false, any = false;
  nearest = 1e9f;
  for (const Part& p : u.parts) {
    const fe::MeshRenderer* r = p.renderer.get();
    if (!r || !r->isActiveAndEnabled()) continue;
    // The generated shapes fit the unit cube, scaled by the renderer's size:
    // each part's box, so an arch the runner stands under is not in the way.
    const glm::mat4 m = r->transform().localToWorld();
    const glm::vec3 c(m[3]);
    glm::vec3 h(0);
    for (int k = 0; k < 3; ++k) h += glm::abs(glm::vec3(m[k])) * (r->size[k] * 0.5f);
    meets = meets || SegmentMeetsBox(eye, look, c - h, c + h, radius);
    nearest = std::min(nearest, DistanceToBox(eye, c - h, c + h));
    any = true;
  }
  return any && meets;
}

void CameraClearView::Update() {
  const fe::Camera* cam = fe::Camera::main();
  if (!cam || !target) return;
  const glm::vec3 eye = cam->transform().position();
  glm::vec3 look = target->transform().position() + glm::vec3(0, lookHeight, 0);
  // What stands at the runner (the arch it finishes under, a robot at its
  // shoulder) is beside it, not in front of it: the line stops short.
  if (const float gap = glm::distance(eye, look); gap > 2 * kBesideRunner) look += (eye - look) * (kBesideRunner / gap);
  const float step = fadeSpeed * fe::Time::deltaTime();
  for (Unit& u : units_) {
    if (!u.object || !u.object->activeInHierarchy()) continue;
    if (u.grows) Refresh(u);
    float nearest = 0;
    const bool inWay = InTheWay(u, eye, look, nearest);
    u.hidden = u.runner && nearest < nearRadius;
    u.fade = inWay ? std::min(1.f, u.fade + step) : std::max(0.f, u.fade - step);
    Apply(u);
  }
}

void CameraClearView::Apply(Unit& u) const {
  const bool asDrawn = u.fade <= 0 && !u.hidden;
  if (asDrawn && !u.touched) return;  // leave the scene's own values alone
  u.touched = !asDrawn;
  const float k = 1 - (1 - fadedAlpha) * u.fade;
  for (Part& p : u.parts) {
    if (!p.renderer) continue;
    p.renderer->color.a = u.fade > 0 ? p.alpha * k : p.alpha;
    p.renderer->visible = !u.hidden;
  }
  if (u.label) u.label->setEnabled(!u.hidden && u.fade < 0.5f);
}

float CameraClearView::FadeOf(const fe::SceneObject* unit) const {
  for (const Unit& u : units_)
    if (u.object.get() == unit) return u.hidden ? 1.f : u.fade;
  return -1;
}

FE_REGISTER(CameraClearView) {
  t.Field("target", &CameraClearView::target)
      .Field("containers", &CameraClearView::containers)
      .Field("units", &CameraClearView::units)
      .Field("lookHeight", &CameraClearView::lookHeight)
      .Field("radius", &CameraClearView::radius)
      .Field("nearRadius", &CameraClearView::nearRadius)
      .Field("fadedAlpha", &CameraClearView::fadedAlpha)
      .Field("fadeSpeed", &CameraClearView::fadeSpeed);
}
