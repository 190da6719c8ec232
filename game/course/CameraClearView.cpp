#include "game/course/CameraClearView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SegmentBox.h"
#include "engine/core/Time.h"
#include "engine/core/TransformMatrix.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/ParticleBurst.h"
#include "game/course/CharacterControl.h"

namespace {

// Whether the segment a -> b meets the box grown by r.
bool SegmentMeetsBox(glm::vec3 a, glm::vec3 b, glm::vec3 lo, glm::vec3 hi, float r) {
  float t0 = 0, t1 = 1;
  return fe::ClipSegmentToBox(a, b - a, lo - glm::vec3(r), hi + glm::vec3(r), t0, t1);
}

float DistanceToBox(glm::vec3 p, glm::vec3 lo, glm::vec3 hi) { return glm::length(p - glm::clamp(p, lo, hi)); }

float MaxAbs(glm::vec3 v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

// The world box of a generated shape: they fit the unit cube, scaled by the
// renderer's size.
void PartBox(const fe::MeshRenderer& r, glm::vec3& lo, glm::vec3& hi) {
  const glm::mat4 m = r.transform().localToWorld();
  const glm::vec3 c(m[3]);
  glm::vec3 h(0);
  for (int k = 0; k < 3; ++k) h += glm::abs(glm::vec3(m[k])) * (r.size[k] * 0.5f);
  lo = c - h;
  hi = c + h;
}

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
  auto renderers = u.object->GetComponentsInChildren<fe::MeshRenderer>(true);
  // A firework's sparks are no part of what they fly round (over the arch,
  // past the camera): they would fade the arch under them. They keep clear
  // of the camera themselves.
  std::erase_if(renderers, [](const fe::MeshRenderer* r) {
    const fe::SceneObject* up = r->gameObject().parent();
    return up && up->GetComponent<fe::ParticleBurst>();
  });
  if (renderers.size() == u.parts.size()) return;
  std::vector<Part> parts;
  for (auto* r : renderers) {
    auto known = std::find_if(u.parts.begin(), u.parts.end(), [&](const Part& p) { return p.renderer.get() == r; });
    parts.push_back({r, known != u.parts.end() ? known->alpha : r->color.a});
  }
  u.parts = std::move(parts);
}

void CameraClearView::ReadLayout(Unit& u) {
  const unsigned long tree = fe::SceneObject::treeVersion();
  if (u.read && u.seen == tree) return;
  u.read = true;
  u.seen = tree;
  u.active = u.object && u.object->activeInHierarchy();
  u.nodes.clear();
  u.reach = -1;
  u.placed = false;
  if (!u.object) return;
  u.top = u.object.get();
  while (u.top->parent()) u.top = u.top->parent();
  // The objects on the way down to an active part: the part's own and
  // every one above it below the unit.
  std::vector<const fe::SceneObject*> onTheWay;
  for (Part& p : u.parts) {
    p.active = p.renderer && p.renderer->gameObject().activeInHierarchy();
    p.node = -1;
    if (!p.active) continue;
    p.size = p.renderer->size;
    for (const fe::SceneObject* o = &p.renderer->gameObject(); o && o != u.object.get(); o = o->parent())
      onTheWay.push_back(o);
  }
  std::sort(onTheWay.begin(), onTheWay.end());
  onTheWay.erase(std::unique(onTheWay.begin(), onTheWay.end()), onTheWay.end());
  // Parents before children, each subtree in one run (a node's `end`).
  auto visit = [&](auto& self, const fe::SceneObject* o, int parent) -> void {
    for (size_t i = 0; i < o->childCount(); ++i) {
      const fe::SceneObject* c = o->child(i);
      if (!std::binary_search(onTheWay.begin(), onTheWay.end(), c)) continue;
      Node n;
      n.transform = &c->transform();
      n.parent = parent;
      n.position = n.transform->localPosition();
      n.scale = n.transform->localScale();
      n.length = glm::length(n.position);
      n.stretch = MaxAbs(n.scale);
      u.nodes.push_back(n);
      const int index = static_cast<int>(u.nodes.size()) - 1;
      self(self, c, index);
      u.nodes[index].end = static_cast<int>(u.nodes.size());
    }
  };
  visit(visit, u.object.get(), -1);
  for (Part& p : u.parts) {
    if (!p.active) continue;
    for (size_t i = 0; i < u.nodes.size(); ++i)
      if (u.nodes[i].transform == &p.renderer->transform()) p.node = static_cast<int>(i);
  }
}

void CameraClearView::UpdateReach(Unit& u, uint64_t since) {
  bool stale = u.reach < 0;
  // Only what moved or scaled since the last frame is read again (turns
  // change no reach).
  const bool stretched = u.object->transform().reachStamp() >= since;
  for (size_t i = 0; stretched && i < u.nodes.size();) {
    Node& n = u.nodes[i];
    if (n.transform->reachStamp() < since) {
      i = static_cast<size_t>(n.end);
      continue;
    }
    ++i;
    const glm::vec3 p = n.transform->localPosition(), s = n.transform->localScale();
    if (p == n.position && s == n.scale) continue;
    n.position = p;
    n.scale = s;
    // The reach only grows: a limb swinging back and forth moves no bound.
    const float length = glm::length(p), stretch = MaxAbs(s);
    if (length > n.length || stretch > n.stretch) {
      n.length = std::max(n.length, length);
      n.stretch = std::max(n.stretch, stretch);
      stale = true;
    }
  }
  if (!stale) return;
  // Offsets add up along a chain, each scaled by what is above it; a
  // part's box reaches half its size's sides past its origin.
  std::vector<float> offset(u.nodes.size()), scale(u.nodes.size());
  for (size_t i = 0; i < u.nodes.size(); ++i) {
    const Node& n = u.nodes[i];
    const float above = n.parent < 0 ? 1.f : scale[n.parent];
    offset[i] = (n.parent < 0 ? 0.f : offset[n.parent]) + n.length * above;
    scale[i] = above * n.stretch;
  }
  u.reach = 0;
  for (const Part& p : u.parts) {
    if (!p.active) continue;
    const float o = p.node < 0 ? 0.f : offset[p.node], k = p.node < 0 ? 1.f : scale[p.node];
    const glm::vec3 h = glm::abs(p.size) * 0.5f;
    u.reach = std::max(u.reach, o + k * (h.x + h.y + h.z));
  }
}

bool CameraClearView::FarFrom(Unit& u, const Line& line, uint64_t since) const {
  // Where nothing in the unit's whole tree changed, it stands as it stood.
  if (!u.placed || u.top->transform().changeStamp() >= since) {
    UpdateReach(u, since);
    const glm::mat4& m = u.object->transform().localToWorld();
    u.origin = glm::vec3(m[3]);
    u.worldReach = fe::MostStretch(glm::mat3(m)) * u.reach;
    u.placed = std::isfinite(u.worldReach + u.origin.x + u.origin.y + u.origin.z);
    if (!u.placed) return false;
  }
  const float reach = u.worldReach, slack = 1e-3f + 1e-4f * reach;
  // A box grown by r on every side reaches r times the root of 3 farther.
  const glm::vec3 off = u.origin - line.from;
  const float t = glm::clamp(glm::dot(off, line.along) * line.inverseLength2, 0.f, 1.f);
  const glm::vec3 aside = off - line.along * t;
  const float clear = reach + radius * 1.7321f + slack;
  if (glm::dot(aside, aside) <= clear * clear) return false;
  // A shape of this reach covers at most about reach / (distance * tan) of
  // the screen's height; twice that keeps off-axis views inside the bound.
  const float framed = edgeShare > 0 ? 2 * reach / (line.tanHalfFov * edgeShare) : 0;
  const float near = reach + std::max({nearRadius, nearFade, framed}) + slack;
  return !u.grows || glm::dot(off, off) > near * near;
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
    if (!r || !p.active || !r->enabled()) continue;
    // Each part's box, so an arch the runner stands under is not in the way.
    glm::vec3 lo, hi;
    PartBox(*r, lo, hi);
    meets = meets || SegmentMeetsBox(eye, look, lo, hi, radius);
    nearest = std::min(nearest, DistanceToBox(eye, lo, hi));
    any = true;
  }
  return any && meets;
}

bool CameraClearView::Crowds(const Unit& u, const Line& line, bool edges) const {
  glm::vec2 lo(1e9f), hi(-1e9f);
  bool seen = false;
  for (const Part& p : u.parts) {
    const fe::MeshRenderer* r = p.renderer.get();
    if (!r || !p.active || !r->enabled()) continue;
    glm::vec3 a, b;
    PartBox(*r, a, b);
    if (fe::BoxOutsideView(line.viewProj, a, b)) continue;
    seen = true;
    for (int k = 0; k < 8; ++k) {
      const glm::vec4 c = line.viewProj * glm::vec4(k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z, 1);
      if (c.w <= 0 || c.z < -c.w) return true;  // in view and through the near plane
      const glm::vec2 ndc = glm::vec2(c) / c.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
  }
  if (!seen || !edges) return false;
  // Normalised device units run 2 across the screen.
  const glm::vec2 share = (hi - lo) * 0.5f;
  const bool overEdge = lo.x < -1 || lo.y < -1 || hi.x > 1 || hi.y > 1;
  return overEdge && std::max(share.x, share.y) > edgeShare;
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
  const uint64_t since = epoch_;
  epoch_ = fe::Transform::AdvanceChangeEpoch();
  const unsigned long tree = fe::SceneObject::treeVersion();
  Line line{eye, look - eye, 0};
  line.viewProj = fe::ProjectionMatrix(*cam, screenAspect) * fe::ViewMatrix(cam->transform());
  line.tanHalfFov = std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 179.f)) / 2);
  const float length2 = glm::dot(line.along, line.along);
  line.inverseLength2 = length2 > 0 ? 1 / length2 : 0;
  if (!grid_.Holds(containers, tree, since)) {
    for (Unit& u : units_) Visit(u, tree, line, eye, look, step, since);
    FileUnits(tree, since);
    return;
  }
  for (int i : grid_.busy()) {
    Unit& u = units_[static_cast<size_t>(i)];
    Visit(u, tree, line, eye, look, step, since);
    // A fade that ends, or scenery come to rest, is filed again.
    if (Filable(u) && u.top->transform().changeStamp() < since) grid_.Invalidate();
  }
  // A filed unit is in every cell its reach (with the slack of `FarFrom`)
  // spans: one in no cell the line spans, grown by the view's width, is
  // clear of it by its reach. Those that are are visited, once.
  const float margin = radius * 1.7321f;
  grid_.ForEachIn(glm::min(eye, look) - margin, glm::max(eye, look) + margin, [&](int i) {
    Unit& u = units_[static_cast<size_t>(i)];
    Visit(u, tree, line, eye, look, step, since);
    if (!Filable(u)) grid_.Invalidate();  // fading: visited every frame from the next
  });
}

void CameraClearView::Visit(Unit& u, unsigned long tree, const Line& line, glm::vec3 eye, glm::vec3 look, float step,
                            uint64_t since) {
  // Parts, their activity, what carries them and whether the unit still
  // stands change only with the tree, and only with the unit's part of it.
  if (!u.read || u.seen != tree) {
    if (u.read && u.object && !u.object->changedSince(u.seen))
      u.seen = tree;
    else {
      if (u.object && u.grows) Refresh(u);
      ReadLayout(u);
    }
  }
  if (!u.active) return;
  float nearest = 1e9f;
  // Most units stand far from the line to the runner: their reach says so
  // without placing each of their parts.
  const bool near = !FarFrom(u, line, since);
  const bool inWay = near && InTheWay(u, eye, look, nearest);
  // The arch may fill the screen's edges as the runner comes under it: only
  // the near plane cutting it counts.
  const bool close = u.grows && (nearest < nearFade || (near && Crowds(u, line, u.runner)));
  u.hidden = u.runner && nearest < nearRadius;
  u.fade = inWay || close ? std::min(1.f, u.fade + step) : std::max(0.f, u.fade - step);
  Apply(u);
}

bool CameraClearView::Filable(const Unit& u) {
  // Placed, shown as the scene drew it, standing still with its tree, and
  // not too wide for a few cells.
  return !u.runner && !u.grows && u.read && u.placed && u.top && u.fade <= 0 && !u.hidden && !u.touched &&
         u.worldReach <= kMostGridReach;
}

void CameraClearView::FileUnits(unsigned long tree, uint64_t since) {
  grid_.Restart(tree);
  for (size_t i = 0; i < units_.size(); ++i) {
    const Unit& u = units_[i];
    // Inactive units wait for the tree to change; so does the grid.
    if (u.read && !u.active) continue;
    // Scenery that moved this frame is likely to move in the next: it stays
    // out (a grid under a moving top would be filed again every frame).
    if (!Filable(u) || u.top->transform().changeStamp() >= since) {
      grid_.AddBusy(static_cast<int>(i));
      continue;
    }
    grid_.File(static_cast<int>(i), u.origin, u.worldReach + 1e-3f + 1e-4f * u.worldReach, u.top);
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
      .Field("nearFade", &CameraClearView::nearFade)
      .Field("fadedAlpha", &CameraClearView::fadedAlpha)
      .Field("fadeSpeed", &CameraClearView::fadeSpeed)
      .Field("edgeShare", &CameraClearView::edgeShare)
      .Field("screenAspect", &CameraClearView::screenAspect);
}
