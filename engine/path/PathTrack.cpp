/*
 * Turns an oval or a list of waypoints into a table of samples, each holding a distance, a local
 * point and a unit tangent, and answers distance queries from it. Rebuild fills the table; a query
 * builds it first if need be, brings the distance into range, finds the table step around it and
 * blends that step's two ends. World-space answers then go through the object's matrix. The last
 * step found is remembered between look-ups, so nearby distances rarely need a search.
 */
#include "engine/path/PathTrack.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistration.h"

namespace fe {
namespace {

// Barry-Goldman evaluation of the centripetal Catmull-Rom segment p1 -> p2.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
  // Knots are spaced by the square root of the distance, which is what makes the curve
  // centripetal: points 4 apart get knots 2 apart. The 1e-4 floor keeps the divisions below from
  // dividing by zero when points coincide.
  auto knot = [](float t, const glm::vec3& a, const glm::vec3& b) {
    return t + std::max(std::sqrt(glm::length(b - a)), 1e-4f);
  };
  const float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  const float t = t1 + (t2 - t1) * u;
  const glm::vec3 a1 = (t1 - t) / (t1 - t0) * p0 + (t - t0) / (t1 - t0) * p1;
  const glm::vec3 a2 = (t2 - t) / (t2 - t1) * p1 + (t - t1) / (t2 - t1) * p2;
  const glm::vec3 a3 = (t3 - t) / (t3 - t2) * p2 + (t - t2) / (t3 - t2) * p3;
  const glm::vec3 b1 = (t2 - t) / (t2 - t0) * a1 + (t - t0) / (t2 - t0) * a2;
  const glm::vec3 b2 = (t3 - t) / (t3 - t1) * a2 + (t - t1) / (t3 - t1) * a3;
  return (t2 - t) / (t2 - t1) * b1 + (t - t1) / (t2 - t1) * b2;
}

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback = {0, 0, 1}) {
  const float l = glm::length(v);
  return l > 1e-8f ? v / l : fallback;
}

}  // namespace

void PathTrack::Rebuild() {
  table_.clear();
  length_ = 0;
  // The replacement is written back to the field, so the divisions by resolution in both builders
  // stay bounded.
  if (resolution <= 0.001f) {
    log::Fromf(*this, "resolution {} is too fine; using 0.25", resolution);
    resolution = 0.25f;
  }
  if (shape == "oval")
    BuildOval();
  else {
    if (shape != "points") log::Fromf(*this, "unknown shape \"{}\"; using the waypoints", shape);
    BuildFromPoints();
  }
  built_ = true;
}

glm::vec3 PathTrack::OvalPoint(float straight, float radius, float d, glm::vec3* tangent) {
  // Each failed test takes its section off d, so every branch sees a distance from its own start.
  // With straight 84.39 and radius 36.8, d = 100 leaves 15.61 on the first bend, an angle of about
  // 0.42 radians.
  const float s = std::max(straight, 0.f), r = std::max(radius, 0.01f);
  const float half = s * 0.5f, arc = glm::pi<float>() * r;
  glm::vec3 p, t;
  if (d < s) {
    p = {r, 0, -half + d};
    t = {0, 0, 1};
  } else if ((d -= s) < arc) {
    const float a = d / r;
    p = {r * std::cos(a), 0, half + r * std::sin(a)};
    t = {-std::sin(a), 0, std::cos(a)};
  } else if ((d -= arc) < s) {
    p = {-r, 0, half - d};
    t = {0, 0, -1};
  } else {
    // Capping at arc makes a distance past the end land on the start of the first straight.
    const float a = std::min(d - s, arc) / r;
    p = {-r * std::cos(a), 0, -half - r * std::sin(a)};
    t = {std::sin(a), 0, -std::cos(a)};
  }
  if (tangent) *tangent = t;
  return p;
}

void PathTrack::BuildOval() {
  const float s = std::max(straight, 0.f), r = std::max(radius, 0.01f);
  const float arc = glm::pi<float>() * r;
  length_ = 2 * s + 2 * arc;
  // An oval is a closed ring, so this overrides whatever the field was set to; Normalize relies on
  // it to wrap.
  looped = true;
  const int n = std::max(8, static_cast<int>(std::ceil(length_ / resolution)));
  table_.reserve(n + 1);
  for (int i = 0; i <= n; ++i) {
    const float d = length_ * static_cast<float>(i) / static_cast<float>(n);
    Sample smp{d, {}, {}};
    // The last sample keeps s = length_ but takes its point from distance 0, so the ring closes
    // without rounding error.
    smp.p = OvalPoint(s, r, i == n ? 0.f : d, &smp.t);
    table_.push_back(smp);
  }
}

void PathTrack::BuildFromPoints() {
  const size_t n = waypoints.size();
  // Even without waypoints one sample is stored, because the queries read table_[0] unchecked.
  // length_ stays 0 here and for a single waypoint.
  if (n == 0) {
    table_.push_back({0, glm::vec3(0), {0, 0, 1}});
    return;
  }
  if (n == 1) {
    table_.push_back({0, waypoints[0], {0, 0, 1}});
    return;
  }
  const size_t segments = looped ? n : n - 1;
  auto point = [&](long i) -> glm::vec3 {
    // The double modulo handles i = -1: with four waypoints it gives (-1 + 4) % 4 = 3, the last
    // one.
    if (looped)
      return waypoints[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
    // An open path has no neighbour beyond its ends, so one is mirrored: ends at 0 and 3 give -3.
    if (i < 0) return 2.f * waypoints[0] - waypoints[1];
    if (i >= static_cast<long>(n)) return 2.f * waypoints[n - 1] - waypoints[n - 2];
    return waypoints[static_cast<size_t>(i)];
  };
  std::vector<glm::vec3> pts;
  for (size_t seg = 0; seg < segments; ++seg) {
    const long i = static_cast<long>(seg);
    const glm::vec3 p0 = point(i - 1), p1 = point(i), p2 = point(i + 1), p3 = point(i + 2);
    // The 1.2 allows for the curve being longer than its chord: a chord of 9.9 at resolution 0.25
    // gives 47.52, so 48 steps.
    const int steps = std::max(4, static_cast<int>(std::ceil(glm::length(p2 - p1) * 1.2f / resolution)));
    // k stops before u = 1, since that point is the next segment's u = 0; the path's final point
    // is added after the loop.
    for (int k = 0; k < steps; ++k) pts.push_back(CatmullRom(p0, p1, p2, p3, static_cast<float>(k) / steps));
  }
  pts.push_back(looped ? waypoints[0] : waypoints[n - 1]);
  // Drop repeated points so every table step has a length and a direction.
  std::vector<glm::vec3> clean{pts[0]};
  // The final point is kept even if it repeats its neighbour, so there are at least two entries;
  // SpanAt handles the zero-length step this may leave.
  for (size_t i = 1; i < pts.size(); ++i)
    if (glm::length(pts[i] - clean.back()) > 1e-5f || i + 1 == pts.size()) clean.push_back(pts[i]);
  table_.reserve(clean.size());
  float s = 0;
  for (size_t i = 0; i < clean.size(); ++i) {
    // Distance is summed over the chords between samples, so it matches the straight interpolation
    // used by the queries.
    if (i > 0) s += glm::length(clean[i] - clean[i - 1]);
    glm::vec3 t;
    if (i == 0)
      t = looped ? clean[1] - clean[clean.size() - 2] : clean[1] - clean[0];
    else if (i + 1 == clean.size())
      t = looped ? clean[1] - clean[i - 1] : clean[i] - clean[i - 1];
    else
      t = clean[i + 1] - clean[i - 1];
    table_.push_back({s, clean[i], SafeNormalize(t)});
  }
  length_ = s;
}

void PathTrack::EnsureBuilt() const {
  if (!built_) const_cast<PathTrack*>(this)->Rebuild();
}

float PathTrack::length() const {
  EnsureBuilt();
  return length_;
}

// With a length of 400 on a looped track, 410 becomes 10 and -30 becomes 370. A non-finite
// distance or a track without length gives 0.
float PathTrack::Normalize(float d) const {
  EnsureBuilt();
  if (!std::isfinite(d) || length_ <= 0) return 0;
  if (d >= 0 && d < length_) return d;  // on the track already (a cart asks every frame)
  if (!looped) return std::clamp(d, 0.f, length_);
  float w = std::fmod(d, length_);
  if (w < 0) w += length_;
  if (w >= length_) w = 0;  // -tiny + length rounds up to length
  return w;
}

size_t PathTrack::SegmentAt(float s) const {
  // Index i with table_[i].s <= s < table_[i+1].s (the last step past the
  // end). A cart asks again a little farther on: its step or the next.
  const size_t last = table_.size() >= 2 ? table_.size() - 2 : 0;
  // The remembered index may date from an earlier table, so it is checked against the present size
  // and distances before use.
  if (const size_t h = lastSegment_; h <= last && table_[h].s <= s) {
    if (h == last || s < table_[h + 1].s) return h;
    if (h + 1 == last || s < table_[h + 2].s) return lastSegment_ = h + 1;
  }
  lastSegment_ = SearchSegment(s);
  return lastSegment_;
}

size_t PathTrack::SearchSegment(float s) const {
  // Finds the first sample beyond s, then steps back one. The cap below keeps i + 1 valid when s
  // equals the full length.
  auto it = std::upper_bound(table_.begin(), table_.end(), s, [](float v, const Sample& smp) { return v < smp.s; });
  size_t i = static_cast<size_t>(it - table_.begin());
  if (i == 0) return 0;
  return std::min(i - 1, table_.size() >= 2 ? table_.size() - 2 : 0);
}

// Needs at least two samples, which callers check first. The returned pointers point into table_
// and last only until the next Rebuild.
PathTrack::Span PathTrack::SpanAt(float distance) const {
  const float s = Normalize(distance);
  const size_t i = SegmentAt(s);
  const Sample &a = table_[i], &b = table_[i + 1];
  const float len = b.s - a.s;
  return {&a, &b, len > 0 ? std::clamp((s - a.s) / len, 0.f, 1.f) : 0.f};
}

glm::vec3 PathTrack::LocalPointAt(float distance) const {
  EnsureBuilt();
  if (table_.size() < 2) return table_[0].p;
  const Span sp = SpanAt(distance);
  return sp.a->p + (sp.b->p - sp.a->p) * sp.u;
}

glm::vec3 PathTrack::LocalTangentAt(float distance) const {
  EnsureBuilt();
  if (table_.size() < 2) return table_[0].t;
  const Span sp = SpanAt(distance);
  // A blend of two unit vectors is shorter than 1, so it is normalized again; if they cancel out,
  // the step's first tangent is used.
  return SafeNormalize(sp.a->t + (sp.b->t - sp.a->t) * sp.u, sp.a->t);
}

glm::vec3 PathTrack::PointAt(float distance) const { return transform().TransformPoint(LocalPointAt(distance)); }

glm::vec3 PathTrack::TangentAt(float distance) const {
  // The 3x3 part leaves out translation, which must not affect a direction, and normalizing
  // removes the object's scale.
  return SafeNormalize(glm::mat3(transform().localToWorld()) * LocalTangentAt(distance));
}

void PathTrack::PlacementAt(float distance, glm::vec3& point, glm::vec3& tangent) const {
  EnsureBuilt();
  glm::vec3 p, t;
  if (table_.size() >= 2) {
    const Span sp = SpanAt(distance);
    p = sp.a->p + (sp.b->p - sp.a->p) * sp.u;
    t = SafeNormalize(sp.a->t + (sp.b->t - sp.a->t) * sp.u, sp.a->t);
  } else {  // a track of one point (the table's start is far from a cart's step: read it only here)
    p = table_[0].p;
    t = table_[0].t;
  }
  const glm::mat4& m = transform().localToWorld();
  point = glm::vec3(m * glm::vec4(p, 1.f));
  tangent = SafeNormalize(glm::mat3(m) * t);
}

std::vector<glm::vec3> PathTrack::LocalSamples(float spacing) const {
  EnsureBuilt();
  std::vector<glm::vec3> out;
  if (length_ <= 0) {
    out.push_back(table_[0].p);
    return out;
  }
  // Rounding up keeps the gaps within the spacing: length 10 at spacing 3 gives 4 steps of 2.5, so
  // 5 points when open and 4 when looped.
  const int n = std::max(2, static_cast<int>(std::ceil(length_ / std::max(spacing, 0.01f))));
  // A looped path leaves out the closing point: the ring closes itself.
  const int last = looped ? n - 1 : n;
  for (int i = 0; i <= last; ++i) out.push_back(LocalPointAt(length_ * static_cast<float>(i) / n));
  return out;
}

}  // namespace fe

using fe::PathTrack;
FE_REGISTER(PathTrack) {
  t.Field("shape", &PathTrack::shape)
      .Field("waypoints", &PathTrack::waypoints)
      .Field("looped", &PathTrack::looped)
      .Field("straight", &PathTrack::straight)
      .Field("radius", &PathTrack::radius)
      .Field("resolution", &PathTrack::resolution);
}
