// Every course as its runner meets it: walks the player's track of each
// course (both of the lagoon's) and asks what the scene draws along it. The
// road must be clear of scenery, lie on top of the ground and water under it,
// rest on something, and carry its footprint zone along the running line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "engine/path/PathTrack.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/CreateFootprints.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/course/DrawnSurfaces.h"
#include "support/TestWorld.h"

namespace {

using fe::test::DrawnSurfaces;
using fe::test::TestWorld;

// Beyond the road's edge, this much more is kept clear of anything standing.
constexpr float kMargin = 1.5f;
// Higher than this above the road is something a runner would run into.
constexpr float kStanding = 0.3f;
// Ground or water higher than the road's top by more than this covers it.
constexpr float kCovers = 0.01f;
// The road rests on what is drawn under it: nothing further down than this.
constexpr float kMaxGap = 0.5f;
// Steps along the running line and across it.
constexpr float kStep = 0.5f;
constexpr float kAcross = 0.25f;
// Colours this far apart (RGB, 0 to 1 each) tell a road from its verge.
constexpr float kContrast = 0.2f;
// The footprint zone keeps the runner on it for this much of its length.
constexpr float kZoneShare = 0.9f;
// A runner's shoes land up to this far either side of its line (the hips
// 0.09 m out, half a shoe): a painted line whose edge is nearer is run on.
constexpr float kOffThePaint = 0.15f;

struct Course {
  const char* scene;
  const char* track;  // the player's track
  const char* road;   // the object whose mesh is the road's surface
  float halfWidth;    // 0: half the road ribbon's width
};

std::ostream& operator<<(std::ostream& os, const Course& c) { return os << c.scene << " " << c.track; }

bool Below(const fe::SceneObject* o, const std::function<bool(const fe::SceneObject&)>& is) {
  for (; o; o = o->parent())
    if (is(*o)) return true;
  return false;
}

// The scenery piece a part belongs to: "Scenery/Fir27" for "Scenery/Fir27/Tier0".
std::string Piece(const fe::SceneObject& o) {
  const std::string p = o.path();
  if (p.rfind("Scenery/", 0) != 0) return p;
  const size_t end = p.find('/', 8);
  return end == std::string::npos ? p : p.substr(0, end);
}

struct Span {
  float from = 0, to = 0, worst = 0;
  void Add(float s, float value, bool closer) {
    if (to == 0 && from == 0 && worst == 0) from = s, worst = value;
    to = s;
    if (closer ? value < worst : value > worst) worst = value;
  }
};

std::string Metres(float v) {
  std::ostringstream os;
  os.setf(std::ios::fixed);
  os.precision(2);
  os << v;
  return os.str();
}

class RunningLine : public fe::test::GameTestWithParam<Course> {
 protected:
  void SetUp() override {
    fe::test::GameTestWithParam<Course>::SetUp();
    const Course& c = GetParam();
    ASSERT_TRUE(tw.Load(c.scene));
    tw.Frames(1);
    auto* trackObject = tw.Find(c.track);
    ASSERT_NE(trackObject, nullptr);
    track = trackObject->GetComponent<fe::PathTrack>();
    ASSERT_NE(track, nullptr);
    auto* roadObject = tw.Find(c.road);
    ASSERT_NE(roadObject, nullptr);
    road = roadObject->GetComponent<fe::MeshRenderer>();
    ASSERT_NE(road, nullptr);
    halfWidth = c.halfWidth > 0 ? c.halfWidth : road->width / 2;
  }

  // What the runners meet along the way: everything drawn but the runners,
  // the finish (shown only at the end) and the footprint zones (checked on
  // their own).
  DrawnSurfaces Surroundings() {
    return DrawnSurfaces(tw.world.activeScene(), [](const fe::MeshRenderer& r) {
      return !Below(&r.gameObject(), [](const fe::SceneObject& o) {
        return o.GetComponent<CharacterControl>() || o.GetComponent<DollyCartEndEffect>() ||
               o.GetComponent<CreateFootprints>();
      });
    });
  }

  // Calls at(s, u, point) at every step along the running line and across it,
  // u metres right of it, out to `reach`.
  template <class F>
  void Walk(float reach, F&& at) const {
    for (float s = 0; s < track->length(); s += kStep) {
      glm::vec3 p, t;
      track->PlacementAt(s, p, t);
      const glm::vec3 right = glm::normalize(glm::vec3(t.z, 0, -t.x));
      for (float u = -reach; u <= reach + 1e-4f; u += kAcross) at(s, u, p + right * u);
    }
  }

  static float RoadTop(const std::vector<DrawnSurfaces::Hit>& hits, const fe::MeshRenderer* road, bool& found) {
    found = false;
    float top = -1e9f;
    for (auto& h : hits)
      if (h.renderer == road) found = true, top = std::max(top, h.top);
    return top;
  }

  TestWorld tw;
  const fe::PathTrack* track = nullptr;
  const fe::MeshRenderer* road = nullptr;
  float halfWidth = 0;
};

// Trees, cacti, palms, rocks: nothing stands on the road or within a margin
// of its edge.
TEST_P(RunningLine, NoSceneryNearTheRunningLine) {
  const DrawnSurfaces around = Surroundings();
  std::map<std::string, Span> near;  // piece: the running line's closest approach
  Walk(halfWidth + kMargin, [&](float s, float u, glm::vec3 q) {
    const auto hits = around.At(q.x, q.z);
    bool onRoad = false;
    float top = RoadTop(hits, road, onRoad);
    if (!onRoad) top = q.y + 0.02f;  // beyond the edge: the road's height beside it
    for (auto& h : hits)
      if (h.renderer != road && h.top > top + kStanding)
        near[Piece(h.renderer->gameObject())].Add(s, std::abs(u), true);
  });
  std::string faults;
  for (auto& [piece, span] : near)
    faults += "\n  " + piece + " stands " + Metres(span.worst) + " m from the running line (" + Metres(span.from) +
              " to " + Metres(span.to) + " m along)";
  EXPECT_TRUE(faults.empty()) << "clear: " << Metres(halfWidth + kMargin) << " m either side" << faults;
}

// The road's top lies above every ground and water surface under it, and
// something drawn carries its edges: no stretch sinks into the ground or
// hangs in the air.
TEST_P(RunningLine, TheRoadLiesOnTheGroundNotUnderIt) {
  const DrawnSurfaces around = Surroundings();
  std::map<std::string, Span> covered;  // ground over the road: by how much
  Span floating;                        // nothing under the road: how high it hangs
  bool floats = false;
  Walk(halfWidth - kAcross, [&](float s, float u, glm::vec3 q) {
    const auto hits = around.At(q.x, q.z);
    bool onRoad = false;
    const float top = RoadTop(hits, road, onRoad);
    if (!onRoad) {
      covered["(no road)"].Add(s, 0, false);
      return;
    }
    float under = -1e9f;
    bool over = false;
    for (auto& h : hits) {
      // The road's painted lines are its own children, laid on it.
      if (h.renderer == road || h.renderer->gameObject().parent() == &road->gameObject()) continue;
      if (h.top > top + kCovers) {
        // Higher than a runner's step: scenery, the test above reports it.
        if (h.top < top + kStanding) covered[Piece(h.renderer->gameObject())].Add(s, h.top - top, false);
        over = true;
      } else {
        under = std::max(under, h.top);
      }
    }
    // Carried at its edges: a bank holds a road up by the strips of its top
    // under them (what lies under the middle is hidden by the road itself).
    if (over || std::abs(u) < halfWidth - kAcross * 1.5f) return;
    // A collider close under the road (a stadium's ground) carries it as well.
    const float r = kMaxGap / 2;
    for (fe::Collider* c : fe::Physics::OverlapSphere(glm::vec3(q.x, top - r - 0.01f, q.z), r))
      if (!c->isTrigger && c->gameObject().GetComponent<fe::MeshRenderer>() != road)
        under = std::max(under, top - kMaxGap);
    if (top - under > kMaxGap) {
      floating.Add(s, top - under, false);
      floats = true;
    }
  });
  std::string faults;
  for (auto& [what, span] : covered)
    faults += "\n  " + what + " rises up to " + Metres(span.worst) + " m over the road (" + Metres(span.from) + " to " +
              Metres(span.to) + " m along)";
  if (floats)
    faults += "\n  the road hangs up to " + Metres(floating.worst) + " m above what is under it (" +
              Metres(floating.from) + " to " + Metres(floating.to) + " m along)";
  EXPECT_TRUE(faults.empty()) << faults;
}

// The road stands out from the ground beside it (a trail on snow, a track on
// sand): seen from the running line its edges can be told at a glance.
TEST_P(RunningLine, TheRoadStandsOutFromTheGroundBesideIt) {
  const DrawnSurfaces around = Surroundings();
  const float edge = road->width / 2 + 1;
  int looked = 0, alike = 0;
  std::string which;
  for (float s = 0; s < track->length(); s += 5 * kStep) {
    glm::vec3 p, t;
    track->PlacementAt(s, p, t);
    const glm::vec3 right = glm::normalize(glm::vec3(t.z, 0, -t.x));
    for (float side : {-1.f, 1.f}) {
      const glm::vec3 q = p + right * (side * edge);
      const fe::MeshRenderer* beside = nullptr;
      float top = -1e9f;
      for (auto& h : around.At(q.x, q.z))
        if (h.renderer != road && h.top > top) top = h.top, beside = h.renderer;
      if (!beside) continue;
      ++looked;
      const fe::Color a = road->color, b = beside->color;
      if (std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b)) < kContrast) {
        ++alike;
        which = beside->gameObject().path();
      }
    }
  }
  ASSERT_GT(looked, 0);
  EXPECT_LT(alike, looked / 10) << "the road's colour is hard to tell from " << which << " beside it at " << alike
                                << " of " << looked << " places";
}

// The footprint zone lies along the running line: once the runner is on it,
// it stays on it for the zone's length, and the zone's surface lies on the
// road, not under it.
TEST_P(RunningLine, TheFootprintZoneLiesAlongTheRunningLine) {
  std::vector<CreateFootprints*> zones;
  for (auto* o : tw.world.activeScene().AllObjects())
    if (auto* z = o->GetComponent<CreateFootprints>(); z && o->activeInHierarchy()) zones.push_back(z);
  ASSERT_FALSE(zones.empty());
  // The longest stretch of the running line inside any zone's trigger, at
  // the height of a runner's feet.
  float best = 0, run = 0, zoneLength = 0;
  const CreateFootprints* found = nullptr;
  for (float s = 0; s < track->length() * 2; s += kStep) {  // twice round: a stretch may span the start
    const glm::vec3 feet = track->PointAt(s) + glm::vec3(0, 0.1f, 0);
    const CreateFootprints* inside = nullptr;
    for (fe::Collider* c : fe::Physics::OverlapSphere(feet, 0.1f))
      for (auto* z : zones)
        if (c->isTrigger && &c->gameObject() == &z->gameObject()) inside = z;
    run = inside ? run + kStep : 0;
    if (run > best) best = run, found = inside;
  }
  ASSERT_NE(found, nullptr) << "the running line never crosses a footprint zone";
  // The zone's own length: the longest side of its trigger seen from above.
  if (auto* box = found->gameObject().GetComponent<fe::BoxCollider>())
    zoneLength = std::max(box->size.x, box->size.z) * std::abs(found->transform().lossyScale().z);
  else if (auto* mr = found->gameObject().GetComponent<fe::MeshRenderer>(); mr && mr->points.size() > 1)
    for (size_t i = 1; i < mr->points.size(); ++i) zoneLength += glm::length(mr->points[i] - mr->points[i - 1]);
  ASSERT_GT(zoneLength, 0);
  EXPECT_GE(best, zoneLength * kZoneShare)
      << found->gameObject().path() << " is " << Metres(zoneLength) << " m long, but the running line stays on it for "
      << Metres(best) << " m at most";

  // Its surface lies on top of the road wherever it covers it.
  const DrawnSurfaces zone(tw.world.activeScene(), [&](const fe::MeshRenderer& r) {
    return Below(&r.gameObject(), [&](const fe::SceneObject& o) { return &o == &found->gameObject(); }) &&
           r.gameObject().activeInHierarchy();
  });
  const DrawnSurfaces roadOnly(tw.world.activeScene(), [&](const fe::MeshRenderer& r) { return &r == road; });
  Span under;
  bool sinks = false;
  Walk(halfWidth - kAcross, [&](float s, float, glm::vec3 q) {
    const auto zh = zone.At(q.x, q.z), rh = roadOnly.At(q.x, q.z);
    if (zh.empty() || rh.empty()) return;
    if (zh.front().top < rh.front().top + 0.005f) {
      under.Add(s, rh.front().top - zh.front().top, false);
      sinks = true;
    }
  });
  EXPECT_FALSE(sinks) << "the zone's surface lies up to " << Metres(under.worst) << " m under the road ("
                      << Metres(under.from) << " to " << Metres(under.to) << " m along)";
}

// A stretch of a painted line: its middle from a to b, and half its width.
struct Paint {
  std::string line;
  glm::vec3 a, b;
  float halfWidth;
};

// The lines painted on a road or a track (a road's edge and centre lines,
// a stadium's lanes), in the world.
std::vector<Paint> PaintedLines(const fe::Scene& scene) {
  std::vector<Paint> out;
  for (const fe::SceneObject* o : scene.AllObjects()) {
    const std::string& name = o->name();
    auto* r = o->GetComponent<fe::MeshRenderer>();
    if (!r || !o->activeInHierarchy() ||
        !(name.rfind("LaneLine", 0) == 0 || name.rfind("EdgeLine", 0) == 0 || name == "CentreLine"))
      continue;
    auto add = [&](glm::vec3 a, glm::vec3 b, float width) {
      out.push_back({o->path(), o->transform().TransformPoint(a), o->transform().TransformPoint(b), width / 2});
    };
    if (r->mesh == "ribbon")
      for (size_t i = 0; i + 1 < r->points.size() + (r->loop ? 1 : 0); ++i)
        add(r->points[i], r->points[(i + 1) % r->points.size()], r->width);
    else if (r->mesh == "custom")  // dashes: quads across the line
      for (size_t k = 0; k + 3 < r->vertices.size(); k += 4) {
        const auto& v = r->vertices;
        add((v[k] + v[k + 1]) / 2.f, (v[k + 2] + v[k + 3]) / 2.f, glm::distance(v[k], v[k + 1]));
      }
  }
  return out;
}

float DistanceSeenFromAbove(glm::vec3 p, glm::vec3 a, glm::vec3 b) {
  const glm::vec2 q(p.x, p.z), u(a.x, a.z), d = glm::vec2(b.x, b.z) - u;
  const float l2 = glm::dot(d, d);
  const float t = l2 > 0 ? glm::clamp(glm::dot(q - u, d) / l2, 0.f, 1.f) : 0.f;
  return glm::distance(q, u + d * t);
}

// Nobody runs on the paint: every runner's line (the player's and the
// computer runners' lanes) keeps clear of every painted line of the course.
TEST_P(RunningLine, EveryRunnersLineKeepsOffThePaintedLines) {
  const auto lines = PaintedLines(tw.world.activeScene());
  std::string faults;
  for (const fe::SceneObject* o : tw.world.activeScene().AllObjects()) {
    auto* runner = o->GetComponent<CharacterControl>();
    if (!runner || !runner->pathCart || !runner->pathCart->track) continue;
    const fe::PathTrack* lane = runner->pathCart->track.get();
    std::map<std::string, Span> on;  // painted line: where the runner's line comes nearest
    for (float s = 0; s < lane->length(); s += kStep) {
      const glm::vec3 p = lane->PointAt(s);
      for (const Paint& paint : lines)
        if (const float d = DistanceSeenFromAbove(p, paint.a, paint.b) - paint.halfWidth; d < kOffThePaint)
          on[paint.line].Add(s, d, true);
    }
    for (auto& [line, span] : on)
      faults += "\n  " + o->name() +
                (span.worst <= 0 ? " runs on " : " runs " + Metres(span.worst) + " m from the edge of ") + line + " (" +
                Metres(span.from) + " to " + Metres(span.to) + " m along its line)";
  }
  EXPECT_TRUE(faults.empty()) << "on the paint:" << faults;
}

const Course kCourses[] = {
    {"S1_OlympicStadium", "OlympicStadium/Tracks/Lane4", "OlympicStadium/TrackSurface", 0.61f},
    {"S2_Demo_Scene_Lake", "DollyTrack1", "DollyTrack1", 0},
    {"S4_LagoonDemo", "DollyTrack1", "DollyTrack1", 0},
    {"S4_LagoonDemo", "DollyTrack2", "DollyTrack2", 0},
    {"S5_CanyonRun", "DollyTrack1", "DollyTrack1", 0},
    {"S6_SnowForest", "DollyTrack1", "DollyTrack1", 0},
};

INSTANTIATE_TEST_SUITE_P(Courses, RunningLine, ::testing::ValuesIn(kCourses),
                         [](const ::testing::TestParamInfo<Course>& info) {
                           std::string name = std::string(info.param.scene) + "_" + info.param.track;
                           std::replace_if(
                               name.begin(), name.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                           return name;
                         });

}  // namespace
