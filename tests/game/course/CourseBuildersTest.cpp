#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/path/PathTrack.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/FinishArch.h"
#include "game/course/TrackEmbankment.h"
#include "game/course/TrackRoad.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

TEST(FinishArch, LeavesSwingOpenWithOpenAndCloseWithoutIt) {
  TestWorld tw;
  // With 90 degrees to open and 90 degrees a second, a full swing takes one second; the waits
  // below rest on that.
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[{"name":"Arch","components":[{"type":"Animator"},
    {"type":"FinishArch","openAngle":90,"swingSpeed":90}]}]})"));
  tw.Frames(1);
  auto* arch = tw.Find("Arch")->GetComponent<FinishArch>();
  auto* hingeL = tw.Find("Arch/HingeL");
  // The scene names only Arch, so the hinges, leaves and banner found here were made by the
  // component.
  ASSERT_NE(hingeL, nullptr);
  ASSERT_NE(tw.Find("Arch/Banner"), nullptr);
  const glm::vec3 leafClosed = tw.Find("Arch/HingeL/Leaf")->transform().position();
  tw.Seconds(1);
  EXPECT_EQ(arch->opening(), 0) << "closed until Open is set";
  tw.Find("Arch")->GetComponent<fe::Animator>()->SetBool("Open", true);
  tw.Seconds(0.5);
  // Half a second at 90 degrees a second; the tolerance of 2 covers one frame's step of 1.5
  // degrees.
  EXPECT_NEAR(arch->opening(), 45, 2);
  tw.Seconds(1);
  // A further second would carry the swing to 135, so this shows that it stops at openAngle.
  EXPECT_FLOAT_EQ(arch->opening(), 90);
  // Both leaves swing forward, out of the runner's way.
  EXPECT_GT(tw.Find("Arch/HingeL/Leaf")->transform().position().z, leafClosed.z + 1);
  EXPECT_GT(tw.Find("Arch/HingeR/Leaf")->transform().position().z, 1);
  tw.Find("Arch")->GetComponent<fe::Animator>()->SetBool("Open", false);
  tw.Seconds(1.1);
  EXPECT_FLOAT_EQ(arch->opening(), 0);
}

TEST(TrackRoad, RoadFollowsTheCurveAndCarriesTheRunners) {
  TestWorld tw;
  // The track stands 5 m off the origin, so a road that mixed up local and world points would miss
  // the rays below.
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[{"name":"Track","position":[5,0,0],"components":[
    {"type":"PathTrack","looped":true,"waypoints":[[0,0,0],[40,3,10],[50,8,50],[0,2,60],[-20,0,30]]},
    {"type":"TrackRoad","spacing":1},{"type":"MeshRenderer","mesh":"ribbon","width":6},{"type":"MeshCollider"}]}]})"));
  tw.Frames(1);
  auto* track = tw.Find("Track")->GetComponent<fe::PathTrack>();
  auto* mr = tw.Find("Track")->GetComponent<fe::MeshRenderer>();
  EXPECT_TRUE(mr->loop);
  // About one point for each metre of spacing, with one to spare for rounding: a track of 200.4 m
  // needs at least 199.
  EXPECT_GE(mr->points.size(), static_cast<size_t>(track->length() / 1.0f) - 1);
  for (float f : {0.1f, 0.33f, 0.5f, 0.77f}) {
    const glm::vec3 p = track->PointAt(track->length() * f);
    fe::RaycastHit hit;
    ASSERT_TRUE(fe::Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, hit)) << "no road at " << f;
    // The ray starts 1 m above the curve and has to meet the road about 2 cm above it. The
    // tolerance leaves room for the straight pieces between the road's points.
    EXPECT_NEAR(hit.point.y, p.y + 0.02f, 0.05f) << "the road leaves the curve at " << f;
  }
}

// Painted lines lie on the road, just above it: a solid line inside each
// edge and a centre line of dashes and gaps about 3 m long; the runners'
// ground snapping never stands on them.
TEST(TrackRoad, LinesArePaintedOnTheRoad) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[{"name":"Track","components":[
    {"type":"PathTrack","looped":true,"waypoints":[[0,0,0],[40,3,10],[50,8,50],[0,2,60],[-20,0,30]]},
    {"type":"TrackRoad","spacing":1,"markings":"lines"},{"type":"MeshRenderer","mesh":"ribbon","width":8},
    {"type":"MeshCollider"}]},
    {"name":"Bare","components":[{"type":"PathTrack","waypoints":[[0,0,0],[0,0,50]]},
    {"type":"TrackRoad","markings":"zebra"},{"type":"MeshRenderer","mesh":"ribbon","width":8}]},
    {"name":"Shifted","components":[{"type":"PathTrack","waypoints":[[100,0,0],[100,0,50]]},
    {"type":"TrackRoad","markings":"lines","centreOffset":0.6},{"type":"MeshRenderer","mesh":"ribbon","width":8}]}]})"));
  tw.Frames(1);
  auto* track = tw.Find("Track")->GetComponent<fe::PathTrack>();
  // Across the track at a place: how far off the centre (seen from above),
  // and how high above the nearest point of the curve.
  std::vector<glm::vec3> curve;
  for (float d = 0; d < track->length(); d += 0.05f) curve.push_back(track->PointAt(d));
  auto offset = [&](glm::vec3 q, float& across, float& above) {
    across = 1e9f;
    for (const glm::vec3& p : curve)
      if (const float d = glm::distance(glm::vec2(p.x, p.z), glm::vec2(q.x, q.z)); d < across) {
        across = d;
        above = q.y - p.y;
      }
  };
  for (const char* side : {"Track/EdgeLineL", "Track/EdgeLineR"}) {
    fe::SceneObject* o = tw.Find(side);
    ASSERT_NE(o, nullptr) << side;
    EXPECT_EQ(o->layer(), fe::kIgnoreRaycastLayer);
    auto* line = o->GetComponent<fe::MeshRenderer>();
    ASSERT_GT(line->points.size(), 100u);
    for (size_t i = 0; i < line->points.size(); i += 7) {
      float across, above;
      offset(line->points[i], across, above);
      EXPECT_NEAR(across, 4 - 0.35f, 0.1f) << side << " point " << i << ": inside the road's edge";
      EXPECT_NEAR(above, 0.02f + 0.005f, 0.01f) << side << " point " << i << ": on the road's surface";
    }
  }
  auto* centre = tw.Find("Track/CentreLine")->GetComponent<fe::MeshRenderer>();
  ASSERT_EQ(centre->vertices.size() % 4, 0u);
  // A dash is made of pieces that follow the curve, each starting where the
  // last one ended.
  const auto& v = centre->vertices;
  int dashes = 0;
  for (size_t k = 0; k < v.size(); k += 4)
    if (k == 0 || glm::distance((v[k] + v[k + 1]) / 2.f, (v[k - 2] + v[k - 1]) / 2.f) > 0.01f) ++dashes;
  EXPECT_NEAR(static_cast<float>(dashes), track->length() / 6, 2) << "a dash every 6 m";
  float painted = 0;
  for (size_t k = 0; k < centre->vertices.size(); ++k) {
    float across, above;
    offset(centre->vertices[k], across, above);
    EXPECT_LT(across, 0.1f) << "vertex " << k << " lies off the middle";
    if (k % 4 == 0) painted += glm::distance(centre->vertices[k], centre->vertices[k + 3]);
  }
  EXPECT_NEAR(painted / track->length(), 0.5f, 0.05f) << "dashes as long as the gaps";
  fe::RaycastHit hit;
  const glm::vec3 mid = track->PointAt(10);
  ASSERT_TRUE(fe::Physics::Raycast(mid + glm::vec3(0, 1, 0), {0, -1, 0}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), tw.Find("Track")) << "ray casts pass the paint and stand on the road";
  EXPECT_EQ(tw.Find("Bare/CentreLine"), nullptr);
  // Moved off the middle to the right of the way the track runs (+z here),
  // the edges staying where they were.
  const auto& shifted = tw.Find("Shifted/CentreLine")->GetComponent<fe::MeshRenderer>()->vertices;
  ASSERT_FALSE(shifted.empty());
  for (const glm::vec3& q : shifted) EXPECT_NEAR(q.x, 100.6f, 0.07f) << "a dash's corner";
  EXPECT_NEAR(tw.Find("Shifted/EdgeLineR")->GetComponent<fe::MeshRenderer>()->points[3].x, 100 + 4 - 0.35f, 1e-3f);
  EXPECT_TRUE(tw.Logged("markings 'zebra' are not known"));
}

TEST(TrackRoad, WithoutARendererItSaysSo) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(
      R"({"name":"T","objects":[{"name":"Track","components":[{"type":"PathTrack"},{"type":"TrackRoad"}]}]})"));
  // No frame is run here, so the message has to come from the load itself.
  EXPECT_TRUE(tw.Logged("TrackRoad Track: needs a PathTrack"));
}

// A piece laid on a stretch of another object's track (a footprint zone)
// follows that stretch of the curve only, and the bank under a road carries
// it: its top just under the road, its sides down to its base.
TEST(TrackRoad, AStretchOfALinkedTrackAndTheBankUnderIt) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[
    {"name":"Track","components":[{"type":"PathTrack","looped":true,
      "waypoints":[[0,0,0],[40,6,10],[50,12,50],[0,6,60],[-20,0,30]]},
      {"type":"TrackRoad","spacing":1},{"type":"MeshRenderer","mesh":"ribbon","width":6}]},
    {"name":"Zone","position":[3,0,-2],"components":[{"type":"MeshRenderer","mesh":"ribbon","width":4},
      {"type":"TrackRoad","track":"Track","from":20,"length":30,"spacing":1,"lift":0.05}]},
    {"name":"Bank","components":[{"type":"MeshRenderer","mesh":"custom"},
      {"type":"TrackEmbankment","road":"Track","base":-1,"below":0.03,"slope":2}]}]})"));
  tw.Frames(1);
  auto* track = tw.Find("Track")->GetComponent<fe::PathTrack>();
  const auto* zone = tw.Find("Zone")->GetComponent<fe::MeshRenderer>();
  EXPECT_FALSE(zone->loop) << "a stretch is not a ring";
  // Thirty metres at a spacing of 1 make 31 points, as both ends count.
  ASSERT_EQ(zone->points.size(), 31u);
  for (size_t i = 0; i < zone->points.size(); ++i) {
    const glm::vec3 want = track->PointAt(20.f + static_cast<float>(i)) + glm::vec3(0, 0.05f, 0);
    // Point i belongs 20 + i metres along the track. The zone's points are local to an object at
    // (3, 0, -2), so they are brought into the world before they are compared.
    EXPECT_LT(glm::distance(tw.Find("Zone")->transform().TransformPoint(zone->points[i]), want), 1e-3f) << i;
  }

  const auto* bank = tw.Find("Bank")->GetComponent<fe::MeshRenderer>();
  const auto& road = tw.Find("Track")->GetComponent<fe::MeshRenderer>()->points;
  constexpr int kCorners = TrackEmbankment::kCorners;
  ASSERT_EQ(bank->vertices.size(), kCorners * road.size()) << "six corners under every point of the road";
  for (size_t i = 0; i < road.size(); i += 7) {
    // Bank and Track have no position of their own in the scene, so the bank's vertices and the
    // road's points can be compared directly.
    const glm::vec3 *v = &bank->vertices[kCorners * i], top = road[i] - glm::vec3(0, 0.03f, 0);
    auto across = [&](int k) { return glm::distance(glm::vec2(v[k].x, v[k].z), glm::vec2(top.x, top.z)); };
    for (int k : {1, 2, 3, 4}) EXPECT_FLOAT_EQ(v[k].y, top.y) << k;
    // Half the road's width of 6, plus a shoulder of 0.6 m.
    EXPECT_NEAR(across(1), 3 + 0.6f, 1e-3f) << "its shoulder";
    EXPECT_NEAR(across(2), 3 - TrackEmbankment::kUnderRoad, 1e-3f) << "its top reaches in under the road's edge";
    for (int foot : {0, 5}) {
      // With the top at height 4 the drop to the base at -1 is 5 m, so the foot lies 3.6 + 10 =
      // 13.6 m out.
      EXPECT_FLOAT_EQ(v[foot].y, -1);
      // Two metres out for every metre down, beyond the shoulder.
      EXPECT_NEAR(across(foot), 3.6f + 2 * (top.y + 1), 1e-2f);
    }
  }
  // A closed ring of four faces: the sides and the two strips of the top; the
  // middle, hidden under the road, has no face (no triangle joins the corners
  // under the road's two sides).
  ASSERT_EQ(bank->indices.size(), road.size() * 4 * 6);
  // The remainder by kCorners tells which of the six corners an index is, whatever road point it
  // belongs to: index 14 is corner 2 and sets 0b000100. Corners 2 and 3 are the inner edges of the
  // two top strips, so a triangle with both would cross the middle.
  for (size_t t = 0; t < bank->indices.size(); t += 3) {
    int sides = 0;
    for (size_t c = 0; c < 3; ++c) sides |= 1 << (bank->indices[t + c] % kCorners);
    EXPECT_FALSE((sides & 0b000100) && (sides & 0b001000)) << "triangle " << t / 3 << " spans the road's middle";
  }
}

}  // namespace
