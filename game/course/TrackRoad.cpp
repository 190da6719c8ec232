/*
 * Awake turns a path track into a ribbon mesh in this object's local space, then refreshes the
 * collider and paints lines from the same points. Points and Closed must agree: a closed road
 * leaves out its repeated end point and relies on the loop flag to join up. The paint goes on
 * child objects, each with its own renderer, which are reused when they already exist.
 */
#include "game/course/TrackRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

const fe::PathTrack* TrackRoad::Track() const { return track ? track.get() : GetComponent<fe::PathTrack>(); }

bool TrackRoad::Closed() const {
  const fe::PathTrack* t = Track();
  // A stretch with a length of its own stays open even on a looped track.
  return t && t->looped && length <= 0;
}

std::vector<glm::vec3> TrackRoad::Points() const {
  const fe::PathTrack* t = Track();
  if (!t) return {};
  const float step = std::max(spacing, 0.1f);
  std::vector<glm::vec3> pts;
  // The whole of this object's own track is already available in local space, so no conversion is
  // needed; `from` plays no part here.
  if (length <= 0 && t == GetComponent<fe::PathTrack>()) {
    pts = t->LocalSamples(step);
    for (auto& p : pts) p.y += lift;
    return pts;
  }
  const float span = length > 0 ? length : t->length();
  // Rounded up so that pieces never exceed the step: 10 m at a step of 4 gives 3 pieces of 3.33 m.
  const int n = std::max(1, static_cast<int>(std::ceil(span / step)));
  const int last = Closed() ? n - 1 : n;  // a ring closes itself
  for (int i = 0; i <= last; ++i)
    pts.push_back(
        transform().InverseTransformPoint(t->PointAt(from + span * static_cast<float>(i) / n) + glm::vec3(0, lift, 0)));
  return pts;
}

void TrackRoad::Awake() {
  auto* mr = GetComponent<fe::MeshRenderer>();
  if (!Track() || !mr) {
    fe::log::From(*this, "needs a PathTrack (its own or a linked one) and a MeshRenderer on the same object");
    return;
  }
  mr->mesh = "ribbon";
  mr->points = Points();
  mr->loop = Closed();
  // Must follow the new points and loop flag, which describe the shape the collider is to match.
  if (auto* mc = GetComponent<fe::MeshCollider>()) mc->Refresh();
  if (markings == "lines")
    PaintLines(mr->points, mr->loop, mr->width);
  else if (!markings.empty())
    fe::log::From(*this, "markings '" + markings + "' are not known; the road is left unpainted");
}

namespace {
constexpr float kLineWidth = 0.12f, kLineLift = 0.005f, kEdgeInset = 0.35f;
constexpr float kDash = 3, kGap = 3;  // metres of the centre line's dashes and gaps
const fe::Color kPaint{0.95f, 0.95f, 0.95f, 1};

// Sideways (in the ground's plane) at each point of a line through `pts`.
std::vector<glm::vec3> Across(const std::vector<glm::vec3>& pts, bool closed) {
  std::vector<glm::vec3> out(pts.size(), glm::vec3(1, 0, 0));
  const size_t n = pts.size();
  for (size_t i = 0; i < n; ++i) {
    // Taking the direction from both neighbours gives the mean heading at a bend; the ends of an
    // open line use their single segment.
    const glm::vec3 prev = i > 0 ? pts[i - 1] : closed ? pts[n - 1] : pts[i];
    const glm::vec3 next = i + 1 < n ? pts[i + 1] : closed ? pts[0] : pts[i];
    const glm::vec3 along = next - prev;
    // The heading turned a quarter in the ground plane: along +z gives +x, so a negative offset is
    // the left side.
    const glm::vec3 side(along.z, 0, -along.x);
    // Coinciding or vertically stacked neighbours have no sideways direction and keep the default
    // +x, as normalizing zero would give NaN.
    if (glm::length(side) > 1e-6f) out[i] = glm::normalize(side);
  }
  return out;
}

fe::MeshRenderer* Line(fe::SceneObject& road, const std::string& name) {
  fe::SceneObject* o = road.FindChild(name);
  if (!o) o = fe::World::Get().CreateObject(name, &road);
  o->setLayer(fe::kIgnoreRaycastLayer);
  auto* mr = o->GetComponent<fe::MeshRenderer>();
  if (!mr) mr = o->AddComponent<fe::MeshRenderer>();
  mr->color = kPaint;
  return mr;
}
}  // namespace

void TrackRoad::PaintLines(const std::vector<glm::vec3>& pts, bool closed, float width) {
  if (pts.size() < 2) return;
  const std::vector<glm::vec3> side = Across(pts, closed);
  const float edge = std::max(width / 2 - kEdgeInset, 0.f);
  for (int s = 0; s < 2; ++s) {
    std::vector<glm::vec3> line;
    for (size_t i = 0; i < pts.size(); ++i)
      line.push_back(pts[i] + side[i] * (s == 0 ? -edge : edge) + glm::vec3(0, kLineLift, 0));
    fe::MeshRenderer* mr = Line(gameObject(), s == 0 ? "EdgeLineL" : "EdgeLineR");
    mr->mesh = "ribbon";
    mr->points = std::move(line);
    mr->width = kLineWidth;
    mr->loop = closed;
  }
  // The dashes: quads along the middle (or `centreOffset` off it), measured
  // along the road.
  std::vector<glm::vec3> middle(pts.size());
  // A positive offset moves the dashes towards EdgeLineR.
  for (size_t i = 0; i < pts.size(); ++i) middle[i] = pts[i] + side[i] * centreOffset;
  fe::MeshRenderer* mr = Line(gameObject(), "CentreLine");
  mr->mesh = "custom";
  // The child may be a reused one, and the loop below only appends.
  mr->vertices.clear();
  mr->indices.clear();
  // A ring has one more segment, from the last point back to the first.
  const size_t segments = closed ? middle.size() : middle.size() - 1;
  float at = 0;  // metres from the start of a dash or gap
  // This and `at` carry over from segment to segment, so the pattern follows distance and not
  // point spacing. With 2 m segments, the first dash takes all of the first and 1 m of the second,
  // then the gap begins.
  bool dash = true;
  for (size_t i = 0; i < segments; ++i) {
    const glm::vec3 a = middle[i], b = middle[(i + 1) % middle.size()];
    const float len = glm::distance(a, b);
    float t = 0;
    while (t < len) {
      // Stops at whichever comes first, the segment's end or the end of the current dash or gap.
      const float step = std::min(len - t, (dash ? kDash : kGap) - at);
      // Slivers of up to 1 cm are not drawn but still count towards the distance.
      if (dash && step > 0.01f) {
        const glm::vec3 p = a + (b - a) * (t / len), q = a + (b - a) * ((t + step) / len);
        const glm::vec3 w = glm::normalize(glm::vec3((b - a).z, 0, -(b - a).x)) * (kLineWidth / 2);
        const glm::vec3 up(0, kLineLift, 0);
        const int base = static_cast<int>(mr->vertices.size());
        mr->vertices.insert(mr->vertices.end(), {p - w + up, p + w + up, q + w + up, q - w + up});
        // This corner order makes both triangles face up.
        mr->indices.insert(mr->indices.end(), {base, base + 2, base + 1, base, base + 3, base + 2});
      }
      t += step;
      at += step;
      // The tolerance absorbs rounding, which could otherwise leave a tiny remainder to walk
      // before the switch.
      if (at >= (dash ? kDash : kGap) - 1e-4f) {
        at = 0;
        dash = !dash;
      }
    }
  }
}

FE_REGISTER(TrackRoad) {
  t.Field("track", &TrackRoad::track)
      .Field("from", &TrackRoad::from)
      .Field("length", &TrackRoad::length)
      .Field("spacing", &TrackRoad::spacing)
      .Field("lift", &TrackRoad::lift)
      .Field("markings", &TrackRoad::markings)
      .Field("centreOffset", &TrackRoad::centreOffset);
}
