/*
 * Lowers box-shaped feet into a trigger slab one frame at a time and checks the prints that appear
 * as children of the slab. The small scene in kScene supplies the slab, two inactive print
 * templates and two carts with feet; the fixture loads it anew for each test. Tests then move a
 * foot, let time pass and read the children's pose, mesh, colour and number. A foot has to start
 * above the slab, since the prints come from its entering.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/CreateFootprints.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// A thin trigger slab on the ground (ignore-ray-cast layer) and a runner
// turned 90 degrees with its feet above it.
constexpr const char* kScene = R"({"name":"FootTest","objects":[
  {"name":"FootprintL","active":false,"components":[{"type":"MeshRenderer","size":[1,1,0.05],"color":"#000000"}]},
  {"name":"FootprintR","active":false,"components":[{"type":"MeshRenderer","size":[1,1,0.05],"color":"#000000"}]},
  {"name":"Sand","layer":2,"position":[0,0.05,0],"components":[
    {"type":"MeshRenderer","visible":false,"color":"#ffffff"},
    {"type":"BoxCollider","isTrigger":true,"size":[20,0.1,20]},
    {"type":"CreateFootprints","footprintL":"FootprintL","footprintR":"FootprintR","dollyCart1":"DollyCart1"}]},
  {"name":"DollyCart1","position":[2,0,3],"rotation":[0,90,0],"children":[
    {"name":"CubeFootL","layer":2,"position":[0.1,1,0],"components":[{"type":"BoxCollider","size":[0.1,0.05,0.2]}]},
    {"name":"CubeFootR","layer":2,"position":[-0.1,1,0],"components":[{"type":"BoxCollider","size":[0.1,0.05,0.2]}]},
    {"name":"CubeFootLx","layer":2,"position":[0,1,0.5],"components":[{"type":"BoxCollider","size":[0.1,0.05,0.2]}]}]},
  {"name":"DollyCart2","position":[-3,0,3],"children":[
    {"name":"CubeFootL","layer":2,"position":[0.1,1,0],"components":[{"type":"BoxCollider","isTrigger":true,"size":[0.1,0.05,0.2]}]}]}
]})";

class CreateFootprintsTest : public ::testing::Test {
 protected:
  // The feet hang at height 1 while the slab ends at 0.1, so these two frames pass without a print
  // and every test starts from zero.
  void SetUp() override {
    ASSERT_TRUE(tw.LoadJson(kScene));
    tw.Frames(2);
  }
  // Only the height changes. The cart stands at y 0, so 0.02 puts the 0.05 high foot box between
  // -0.005 and 0.045, inside the slab's 0 to 0.1. The single frame lets the contact register.
  void Step(const char* foot, float y) {
    auto* f = tw.Find(std::string("DollyCart1/") + foot);
    glm::vec3 p = f->transform().localPosition();
    f->transform().setLocalPosition({p.x, y, p.z});
    tw.Frames(1);
  }
  // The templates are root objects and Sand starts without children, so its child count is the
  // number of prints now lying there.
  int Prints() { return static_cast<int>(tw.Find("Sand")->childCount()); }
  TestWorld tw;
};

TEST_F(CreateFootprintsTest, EachFootLaysItsOwnPrintThatStaysWhereItWasLaid) {
  Step("CubeFootL", 0.02f);
  ASSERT_EQ(Prints(), 1);
  auto* left = tw.Find("Sand")->child(0);
  EXPECT_TRUE(left->activeSelf());
  auto* runner = tw.Find("DollyCart1");
  // The offset is in the runner's own space. With the runner at (2, 0, 3) turned 90 degrees, local
  // z runs along world x and local x along world -z, which gives about (2.069, 0.040, 2.906).
  const glm::vec3 expected = runner->transform().TransformPoint({0.09445851f, 0.0401001f, 0.0694181f});
  EXPECT_NEAR(glm::length(left->transform().position() - expected), 0, 1e-4f);
  const glm::vec3 e = left->transform().eulerAngles();
  // At a pitch of 90 degrees the other two angles are not unique, so the heading is tested through
  // direction vectors in the next test.
  EXPECT_NEAR(e.x, 90, 0.05f);
  EXPECT_LT(left->transform().lossyScale().x, 0) << "the left print mirrors the right one";
  EXPECT_TRUE(tw.Logged("CubeFootL"));

  Step("CubeFootR", 0.02f);
  ASSERT_EQ(Prints(), 2);
  EXPECT_GT(tw.Find("Sand")->child(1)->transform().lossyScale().x, 0);

  // The runner moves on; the prints stay.
  runner->transform().setPosition({8, 0, 3});
  // The foot is still within the slab at x 8, and `expected` was worked out before the move, so a
  // print that followed the runner would miss it by 6 units.
  tw.Frames(1);
  EXPECT_NEAR(glm::length(left->transform().position() - expected), 0, 1e-4f);
}

// The runner faces +x: a print's toes point that way, and it lies flat.
TEST_F(CreateFootprintsTest, PrintsPointTheWayTheRunnerHeadsAndLieFlat) {
  for (const char* foot : {"CubeFootL", "CubeFootR"}) Step(foot, 0.02f);
  ASSERT_EQ(Prints(), 2);
  const glm::vec3 heading = tw.Find("DollyCart1")->transform().forward();
  for (int i = 0; i < 2; ++i) {
    const fe::Transform& t = tw.Find("Sand")->child(i)->transform();
    // The sole's toes lie toward -y of its own plane, its face along z.
    const glm::vec3 toes = glm::normalize(t.TransformPoint({0, -1, 0}) - t.position());
    // Normalizing takes the print's scale out of both directions. The face may point up or down,
    // hence the absolute value below.
    const glm::vec3 face = glm::normalize(t.TransformPoint({0, 0, 1}) - t.position());
    EXPECT_GT(glm::dot(toes, heading), 0.99f) << "print " << i << " toes toward " << toes.x << ", " << toes.z;
    EXPECT_GT(std::abs(face.y), 0.999f) << "print " << i << " lies flat";
  }
}

// A sole: two flat pieces, the forefoot and the heel, with the arch left
// out between them, inside the template's square.
TEST_F(CreateFootprintsTest, APrintIsAFlatSoleWithTheArchLeftOut) {
  Step("CubeFootR", 0.02f);
  ASSERT_EQ(Prints(), 1);
  const auto* r = tw.Find("Sand")->child(0)->GetComponent<fe::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->mesh, "custom");
  for (const glm::vec3& v : r->vertices) {
    EXPECT_EQ(v.z, 0) << "flat";
    EXPECT_LE(std::max(std::abs(v.x), std::abs(v.y)), 0.5f) << "inside the square";
  }
  // A point is in a triangle when it lies on the same side of all three edges. Accepting either
  // sign makes the winding irrelevant, and a zero, a point on an edge, counts as covered.
  auto covered = [&](glm::vec2 p) {
    for (size_t t = 0; t + 2 < r->indices.size(); t += 3) {
      const glm::vec2 a(r->vertices[r->indices[t]]), b(r->vertices[r->indices[t + 1]]),
          c(r->vertices[r->indices[t + 2]]);
      auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 q) {
        return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
      };
      const float s1 = side(a, b, p), s2 = side(b, c, p), s3 = side(c, a, p);
      if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
    }
    return false;
  };
  struct Case {
    glm::vec2 at;
    bool printed;
    const char* what;
  } cases[] = {{{0, -0.3f}, true, "the ball of the foot"},
               {{0, 0.17f}, false, "the arch"},
               {{0, 0.38f}, true, "the heel"},
               {{0.45f, -0.45f}, false, "the square's corner beside the toes"},
               {{-0.45f, 0.45f}, false, "the square's corner beside the heel"}};
  for (const Case& c : cases) EXPECT_EQ(covered(c.at), c.printed) << c.what;
}

// Laid in its template's colour, it keeps it for half its life, then turns
// into the zone's colour (the ground's) before it goes.
TEST_F(CreateFootprintsTest, PrintsFadeIntoTheZonesColourBeforeTheyGo) {
  Step("CubeFootL", 0.02f);
  ASSERT_EQ(Prints(), 1);
  const auto* r = tw.Find("Sand")->child(0)->GetComponent<fe::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->color.r, 0);
  tw.Seconds(4.5);
  EXPECT_LT(r->color.r, 0.01f) << "still as laid";
  float last = r->color.r;
  // Twelve half seconds lead from 4.5 s to 10.5 s, past the end of the print's life. The count is
  // checked before the colour because `r` belongs to the print and must not be read once that is
  // gone.
  for (int i = 0; i < 12; ++i) {
    tw.Seconds(0.5);
    if (Prints() == 0) break;
    EXPECT_GE(r->color.r, last) << "at " << 4.5 + 0.5 * (i + 1) << " s";
    last = r->color.r;
  }
  EXPECT_GT(last, 0.9f) << "almost the zone's white before it goes";
  EXPECT_EQ(Prints(), 0);
}

TEST_F(CreateFootprintsTest, PrintsVanishAfterTenSeconds) {
  Step("CubeFootL", 0.02f);
  ASSERT_EQ(Prints(), 1);
  // 9.9 s and then 10.1 s close in on the ten seconds from both sides.
  tw.Seconds(9.9);
  EXPECT_EQ(Prints(), 1);
  tw.Seconds(0.2);
  EXPECT_EQ(Prints(), 0);
}

TEST_F(CreateFootprintsTest, EveryNewStepLaysAnotherPrint) {
  for (int i = 0; i < 3; ++i) {
    Step("CubeFootL", 0.02f);
    // Lifting the foot clear of the slab makes the next lowering a new entry. Three rounds give 3
    // prints, not 6, so leaving lays none.
    Step("CubeFootL", 1.0f);
  }
  EXPECT_EQ(Prints(), 3);
}

TEST_F(CreateFootprintsTest, OtherNamesAreLoggedButLeaveNoPrint) {
  // This name begins with CubeFootL, so matching by prefix would wrongly lay a print here.
  Step("CubeFootLx", 0.02f);
  EXPECT_EQ(Prints(), 0);
  EXPECT_TRUE(tw.Logged("CreateFootprints Sand: CubeFootLx"));
}

TEST_F(CreateFootprintsTest, ARobotsFootIsLoggedButPrintsNothingUnderThePlayer) {
  // The name equals that of the player's left foot; the cart above it is what differs. Step
  // reaches only DollyCart1, so the foot is moved by hand.
  auto* foot = tw.Find("DollyCart2/CubeFootL");
  foot->transform().setLocalPosition({0.1f, 0.02f, 0});
  tw.Frames(1);
  EXPECT_EQ(Prints(), 0);
  EXPECT_TRUE(tw.Logged("CubeFootL"));
}

TEST_F(CreateFootprintsTest, FeetAndSandAreInvisibleToRayCasts) {
  // The runner's ground snapping casts down through its feet and the slab.
  EXPECT_EQ(tw.Find("Sand")->layer(), fe::kIgnoreRaycastLayer);
  EXPECT_EQ(tw.Find("DollyCart1/CubeFootL")->layer(), fe::kIgnoreRaycastLayer);
}

}  // namespace
