/*
 * Checks paths that are looked up by distance along them, and carts that ride them. The track
 * tests set waypoints or an oval on a PathTrack, rebuild it and compare points, headings and
 * lengths with plain geometry. Distances outside the path wrap on a loop and stop at the ends of
 * an open path, and the cart relies on the same rule. A cart turns its position into a place and a
 * heading on its track, at load, when it is set and as frames advance it by its speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "engine/path/PathCart.h"
#include "engine/path/PathTrack.h"
#include "support/TestWorld.h"

namespace {

using fe::PathCart;
using fe::PathTrack;
using fe::test::TestWorld;

PathTrack* MakeTrack(TestWorld& tw, std::vector<glm::vec3> pts, bool looped) {
  auto* t = tw.world.CreateObject("Track")->AddComponent<PathTrack>();
  t->waypoints = std::move(pts);
  t->looped = looped;
  // Must come after the fields are set, since length and look-ups answer for the path as it was
  // last built.
  t->Rebuild();
  return t;
}

PathTrack* MakeOval(TestWorld& tw, float straight, float radius) {
  auto* t = tw.world.CreateObject("Oval")->AddComponent<PathTrack>();
  t->shape = "oval";
  t->straight = straight;
  t->radius = radius;
  t->Rebuild();
  return t;
}

// Compares axis by axis, not by distance. An eps of 0 asks for exact equality, as the degenerate
// paths do.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

TEST(PathTrack, OvalLanesHaveTheirRuledLengthAndExactGeometry) {
  TestWorld tw;
  // Lane 1 runs 0.3 from the kerb, the others 0.2 from their inner line.
  struct Lane {
    float radius, length;
  } lanes[] = {{36.8f, 400.0f}, {37.92f, 407.04f}, {45.24f, 453.03f}};
  for (auto& l : lanes) {
    auto* t = MakeOval(tw, 84.39f, l.radius);
    // Two straights and one full circle: for radius 36.8 that is 168.78 + 231.22 = 400.00. The
    // wider tolerance below allows for the table's two decimals.
    EXPECT_NEAR(t->length(), 2 * 84.39f + glm::two_pi<float>() * l.radius, 1e-3f);
    EXPECT_NEAR(t->length(), l.length, 0.01f) << "radius " << l.radius;
    // Distance 0 is half a straight before the middle of the home straight, which runs along +z at
    // x = radius. The bend is centred on z = half, so its top is at z = half + radius, a quarter
    // circle on, and the back straight runs at x = -radius.
    const float half = 84.39f / 2;
    // Middle of the home straight, top of the first bend, middle of the back straight.
    ExpectNear(t->LocalPointAt(half), {l.radius, 0, 0}, 1e-3f, "home straight");
    ExpectNear(t->LocalTangentAt(half), {0, 0, 1}, 1e-4f, "home straight heading");
    ExpectNear(t->LocalPointAt(84.39f + glm::pi<float>() * l.radius / 2), {0, 0, half + l.radius}, 2e-3f, "bend apex");
    ExpectNear(t->LocalTangentAt(84.39f + glm::pi<float>() * l.radius / 2), {-1, 0, 0}, 1e-3f, "turning left");
    ExpectNear(t->LocalPointAt(84.39f + glm::pi<float>() * l.radius + half), {-l.radius, 0, 0}, 2e-3f, "back straight");
    // MakeOval never sets looped; the oval must be a loop all the same.
    EXPECT_TRUE(t->looped);
  }
}

TEST(PathTrack, CurveThroughWaypointsPassesEveryWaypointAndMeasuresArcLength) {
  TestWorld tw;
  auto* line = MakeTrack(tw, {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}}, false);
  EXPECT_NEAR(line->length(), 20.f, 1e-3f);
  ExpectNear(line->LocalPointAt(5), {0, 0, 5}, 1e-3f, "on a straight line distance is the coordinate");
  ExpectNear(line->LocalTangentAt(13), {0, 0, 1}, 1e-4f, "tangent along the line");

  // An uneven square: the curve must meet each corner and never double back.
  std::vector<glm::vec3> pts{{0, 0, 0}, {30, 0, 0}, {30, 0, 2}, {0, 0, 40}};
  auto* loop = MakeTrack(tw, pts, true);
  // Samples lie about 0.05 apart, so a waypoint on the curve has one within roughly half that,
  // inside the 0.05 allowed.
  const auto samples = loop->LocalSamples(0.05f);
  for (auto& p : pts) {
    float best = 1e9f;
    for (auto& s : samples) best = std::min(best, glm::length(s - p));
    EXPECT_LT(best, 0.05f) << "waypoint " << p.x << "," << p.z;
  }
  float polyline = 0;
  for (size_t i = 1; i < samples.size(); ++i) polyline += glm::length(samples[i] - samples[i - 1]);
  // Closes the loop from the last sample back to the first. Chords cut corners and come out
  // slightly shorter than the curve, hence the 1% tolerance.
  polyline += glm::length(samples.front() - samples.back());
  EXPECT_NEAR(loop->length(), polyline, 0.01f * loop->length());
  // A positive dot product means the heading turns less than 90 degrees within 0.2; a curve that
  // doubled back would give a negative one.
  for (float d = 0; d < loop->length() - 0.2f; d += 0.2f)
    ASSERT_GT(glm::dot(loop->LocalTangentAt(d), loop->LocalTangentAt(d + 0.2f)), 0.f) << "cusp near " << d;
}

TEST(PathTrack, DistancesWrapOnALoopAndClampOnAnOpenPath) {
  TestWorld tw;
  auto* loop = MakeOval(tw, 84.39f, 36.8f);
  auto* open = MakeTrack(tw, {{0, 0, 0}, {0, 0, 10}}, false);
  const float L = loop->length();
  // A loop maps to 0 up to but not including its length, so L itself gives 0 and -3L - 0.5 gives L
  // - 0.5. NaN gives 0 rather than spreading.
  struct Case {
    PathTrack* t;
    float in, out;
  } cases[] = {
      {loop, -1, L - 1}, {loop, L, 0},  {loop, 2 * L + 3, 3}, {loop, -3 * L - 0.5f, L - 0.5f},
      {loop, NAN, 0},    {open, -5, 0}, {open, 15, 10},       {open, 4, 4},
  };
  for (auto& c : cases) {
    const float v = c.t->Normalize(c.in);
    EXPECT_NEAR(v, c.out, 1e-3f) << c.in;
    // The strict upper limit holds for loops only; an open path may return its full length, as 15
    // does on the path of length 10.
    if (c.t == loop) {
      EXPECT_GE(v, 0.f);
      EXPECT_LT(v, L);
    }
  }
}

// A look-up starts where the last one ended: walking on in small steps,
// back, across the seam of a loop, onto table points and far away gives
// what a look-up from nowhere gives, to the bit.
TEST(PathTrack, LookUpsInAnyOrderGiveTheSamePlacements) {
  TestWorld tw;
  // Two tracks with the same waypoints: walked carries its state from one look-up to the next,
  // while fresh is sent elsewhere before each one.
  PathTrack* walked = MakeTrack(tw, {{0, 0, 0}, {10, 0, 0}, {10, 2, 10}, {0, 0, 12}}, true);
  PathTrack* fresh = MakeTrack(tw, walked->waypoints, true);
  const float len = walked->length();
  std::vector<float> at;
  for (float d = 0; d < 3 * len; d += 0.07f) at.push_back(d);                  // on, round the loop twice
  for (float d = 10; d > -5; d -= 0.3f) at.push_back(d);                       // back across the seam
  for (int i = 0; i <= 8; ++i) at.push_back(len * static_cast<float>(i) / 8);  // jumps
  at.push_back(len);
  at.push_back(-len * 0.5f);
  for (float d : at) {
    glm::vec3 p1, t1, p2, t2;
    walked->PlacementAt(d, p1, t1);
    fresh->PlacementAt(len * 0.5f + 1.3f, p2, t2);  // somewhere else first
    fresh->PlacementAt(d, p2, t2);
    // Exact equality on purpose: a tolerance would hide a result that depends on where the search
    // began.
    ASSERT_TRUE(p1 == p2 && t1 == t2) << "at " << d;
  }
}

TEST(PathTrack, DegenerateWaypointListsGiveAPointNotACrash) {
  TestWorld tw;
  auto* none = MakeTrack(tw, {}, false);
  EXPECT_EQ(none->length(), 0.f);
  ExpectNear(none->LocalPointAt(12), {0, 0, 0}, 0, "empty path");
  auto* one = MakeTrack(tw, {{1, 2, 3}}, true);
  ExpectNear(one->LocalPointAt(-4), {1, 2, 3}, 0, "single waypoint");
  // The repeated point makes a piece of zero length. It must add nothing to the length, and the
  // heading there must not become NaN from dividing by zero.
  auto* dup = MakeTrack(tw, {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}}, false);
  EXPECT_NEAR(dup->length(), 5.f, 1e-3f);
  EXPECT_TRUE(std::isfinite(dup->LocalTangentAt(0).z));
}

// A track that cannot be built as set says so, naming itself, and is built
// from what it can use.
TEST(PathTrackTest, UnusableSettingsAreReportedAndReplaced) {
  struct Case {
    const char* components;
    const char* logged;
  };
  const Case cases[] = {
      {R"({"type":"PathTrack","resolution":0,"waypoints":[[0,0,0],[0,0,10]]})",
       "PathTrack Course/Lane: resolution 0 is too fine; using 0.25"},
      {R"({"type":"PathTrack","shape":"zigzag","waypoints":[[0,0,0],[0,0,10]]})",
       "PathTrack Course/Lane: unknown shape \"zigzag\"; using the waypoints"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.components);
    // A new world for each case, so a log line from one cannot satisfy the next.
    TestWorld tw;
    tw.LoadJson(std::string(R"({"name":"T","objects":[{"name":"Course","children":[{"name":"Lane","components":[)") +
                c.components + "]}]}]}");
    auto* lane = tw.Find("Course/Lane")->GetComponent<PathTrack>();
    EXPECT_TRUE(tw.Logged(c.logged));
    // Both rows have waypoints 10 apart, so this length shows the path was still built after the
    // bad setting was replaced. Nothing calls Rebuild here; loading does the building.
    EXPECT_NEAR(lane->length(), 10, 1e-3f);
  }
}

class PathCartTest : public ::testing::Test {
 protected:
  TestWorld tw;
  PathTrack* oval = nullptr;
  PathCart* cart = nullptr;
  // Oval is moved by 5 along x so that world and local points differ, and the cart's 450 lies past
  // the oval's length of about 400, so loading has to wrap it.
  void SetUp() override {
    tw.LoadJson(R"({"name":"T","objects":[
      {"name":"Oval","position":[5,0,0],"components":[{"type":"PathTrack","shape":"oval","straight":84.39,"radius":36.8}]},
      {"name":"Short","components":[{"type":"PathTrack","waypoints":[[0,0,0],[0,0,10]]}]},
      {"name":"Cart","components":[{"type":"PathCart","track":"Oval","position":450}]}]})");
    oval = tw.Find("Oval")->GetComponent<PathTrack>();
    cart = tw.Find("Cart")->GetComponent<PathCart>();
  }
};

TEST_F(PathCartTest, LoadedPositionIsWrappedAndTheObjectPlacedOnThePath) {
  EXPECT_NEAR(cart->position, 450.f - oval->length(), 1e-3f);
  ExpectNear(cart->transform().position(), oval->PointAt(cart->position), 1e-4f, "placed at load");
  // Local x in the middle of the home straight is 36.8, and the object's offset makes it 41.8.
  EXPECT_NEAR(oval->PointAt(84.39f / 2).x, 5 + 36.8f, 1e-3f) << "the track object's placement applies";
}

TEST_F(PathCartTest, AdvancesBySpeedEveryFrameAndWrapsBothWays) {
  cart->SetPosition(0);
  cart->speed = 3;
  // Sixty frames at speed 3 cover 3, so each test frame lasts a sixtieth of a second. At -6 the
  // next sixty go from 3 to -3, which wraps to the length less 3.
  tw.Frames(60);
  EXPECT_NEAR(cart->position, 3.f, 1e-3f);
  ExpectNear(cart->transform().position(), oval->PointAt(3), 1e-4f, "object follows");
  cart->speed = -6;
  tw.Frames(60);
  EXPECT_NEAR(cart->position, oval->length() - 3.f, 1e-2f) << "backwards through 0 wraps to the end";
  cart->speed = 0;
  // Assigned directly with no frame run in between: reading it back must already give the wrapped
  // value, and the object must already have moved. 7 - 10 = -3 wraps to about 397.
  cart->position = oval->length() + 7;
  EXPECT_NEAR(cart->position, 7.f, 1e-3f) << "wrapped right after code sets it";
  cart->position -= 10;
  EXPECT_NEAR(cart->position, oval->length() - 3.f, 1e-3f);
  ExpectNear(cart->transform().position(), oval->PointAt(oval->length() - 3.f), 1e-4f, "placed at once");
}

TEST_F(PathCartTest, FacesAlongThePathAndSwitchesTracks) {
  cart->SetPosition(84.39f + glm::half_pi<float>() * 36.8f);  // apex of the first bend, heading -x
  const glm::vec3 f = cart->transform().forward();
  ExpectNear(f, {-1, 0, 0}, 1e-3f, "forward is the path's heading");
  auto* shortTrack = tw.Find("Short")->GetComponent<PathTrack>();
  cart->SetTrack(shortTrack);
  // The distance of about 142.2 is kept across the switch and then cut to the short track's length
  // of 10.
  EXPECT_FLOAT_EQ(cart->position, 10.f) << "an open track clamps the kept distance";
  cart->speed = 5;
  tw.Frames(30);
  // Half a second at speed 5 would add 2.5; at an open end it adds nothing.
  EXPECT_FLOAT_EQ(cart->position, 10.f) << "stays at the open end";
  ExpectNear(cart->transform().position(), {0, 0, 10}, 1e-4f, "at the end of the new track");
}

TEST(PathCart, LocalPitchFollowsTheSlope) {
  TestWorld tw;
  auto* up = MakeTrack(tw, {{0, 0, 0}, {0, 10, 100}}, false);
  auto* down = MakeTrack(tw, {{0, 10, 0}, {0, 0, 100}}, false);
  auto* cart = tw.world.CreateObject("Cart")->AddComponent<PathCart>();
  // A rise of 10 over 100 is about 5.71 degrees. Angles read from 0 to 360, so uphill shows as
  // about 354.29 and downhill as 5.71.
  const float grade = glm::degrees(std::atan(0.1f));
  cart->SetTrack(up);
  cart->SetPosition(up->length() / 2);
  EXPECT_NEAR(cart->transform().localEulerAngles().x, 360 - grade, 0.05f) << "uphill pitches up (reads below 360)";
  EXPECT_NEAR(cart->transform().position().y, 5.f, 1e-3f);
  // The distance is kept, and both slopes are equally long, so the cart stands in the middle of
  // the new track. The pitch must change at once, without a frame.
  cart->SetTrack(down);
  EXPECT_NEAR(cart->transform().localEulerAngles().x, grade, 0.05f) << "downhill pitches down";
}

}  // namespace
