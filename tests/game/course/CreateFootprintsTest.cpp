/*
 * Checks when a foot touching the sand leaves a print, where the print lies and how long it stays.
 * The scene is a small one built from JSON; a test lowers a foot into the trigger slab, runs a
 * frame so the contact is noticed, and counts the children of the sand, since prints are laid
 * beneath it. The log tells a contact that left no print from one that never happened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/World.h"
#include "game/course/CreateFootprints.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// A thin trigger slab on the ground (ignore-ray-cast layer) and a runner
// turned 90 degrees with its feet above it.
constexpr const char* kScene = R"({"name":"FootTest","objects":[
  {"name":"FootprintL","active":false,"components":[{"type":"MeshRenderer","size":[1,1,0.05]}]},
  {"name":"FootprintR","active":false,"components":[{"type":"MeshRenderer","size":[1,1,0.05]}]},
  {"name":"Sand","layer":2,"position":[0,0.05,0],"components":[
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
  void SetUp() override {
    ASSERT_TRUE(tw.LoadJson(kScene));
    // Lets the world run with the feet still in the air, so the first lowering counts as entering
    // the slab.
    tw.Frames(2);
  }
  // Changes the height alone. The slab reaches from 0 to 0.1, so a foot at 0.02 is inside it and
  // one at 1.0 is well clear.
  void Step(const char* foot, float y) {
    auto* f = tw.Find(std::string("DollyCart1/") + foot);
    glm::vec3 p = f->transform().localPosition();
    f->transform().setLocalPosition({p.x, y, p.z});
    tw.Frames(1);
  }
  // The sand starts without children, so every child is a print.
  int Prints() { return static_cast<int>(tw.Find("Sand")->childCount()); }
  TestWorld tw;
};

TEST_F(CreateFootprintsTest, EachFootLaysItsOwnPrintThatStaysWhereItWasLaid) {
  Step("CubeFootL", 0.02f);
  ASSERT_EQ(Prints(), 1);
  auto* left = tw.Find("Sand")->child(0);
  EXPECT_TRUE(left->activeSelf());
  auto* runner = tw.Find("DollyCart1");
  // Worked out from the runner's place at the moment of the step and kept, so that the last check
  // can tell a print left in the sand from one that follows the runner.
  const glm::vec3 expected = runner->transform().TransformPoint({0.09445851f, 0.0401001f, 0.0694181f});
  EXPECT_NEAR(glm::length(left->transform().position() - expected), 0, 1e-4f);
  const glm::vec3 e = left->transform().eulerAngles();
  // The print's mesh is thin along its own z, so a quarter turn about x lays it flat.
  EXPECT_NEAR(e.x, 90, 0.05f);
  EXPECT_LT(left->transform().lossyScale().x, 0) << "the left print mirrors the right one";
  EXPECT_TRUE(tw.Logged("CubeFootL"));

  Step("CubeFootR", 0.02f);
  ASSERT_EQ(Prints(), 2);
  EXPECT_GT(tw.Find("Sand")->child(1)->transform().lossyScale().x, 0);

  // The runner moves on; the prints stay.
  runner->transform().setPosition({8, 0, 3});
  tw.Frames(1);
  EXPECT_NEAR(glm::length(left->transform().position() - expected), 0, 1e-4f);
}

TEST_F(CreateFootprintsTest, PrintsVanishAfterTenSeconds) {
  Step("CubeFootL", 0.02f);
  ASSERT_EQ(Prints(), 1);
  // The two waits bracket the limit: 9.9 seconds leaves the print there, and 10.1 in all has
  // removed it.
  tw.Seconds(9.9);
  EXPECT_EQ(Prints(), 1);
  tw.Seconds(0.2);
  EXPECT_EQ(Prints(), 0);
}

TEST_F(CreateFootprintsTest, EveryNewStepLaysAnotherPrint) {
  for (int i = 0; i < 3; ++i) {
    Step("CubeFootL", 0.02f);
    // Without lifting the foot out of the slab, the next lowering would be no new contact.
    Step("CubeFootL", 1.0f);
  }
  EXPECT_EQ(Prints(), 3);
}

// The name starts like a left foot's but has one letter more, so it shows that the whole name has
// to match.
TEST_F(CreateFootprintsTest, OtherNamesAreLoggedButLeaveNoPrint) {
  Step("CubeFootLx", 0.02f);
  EXPECT_EQ(Prints(), 0);
  EXPECT_TRUE(tw.Logged("CreateFootprints Sand: CubeFootLx"));
}

// This foot has the same name as the player's left one but hangs under another cart. The log line
// proves the contact was noticed, so the missing print is not a missed touch.
TEST_F(CreateFootprintsTest, ARobotsFootIsLoggedButPrintsNothingUnderThePlayer) {
  auto* foot = tw.Find("DollyCart2/CubeFootL");
  foot->transform().setLocalPosition({0.1f, 0.02f, 0});
  tw.Frames(1);
  EXPECT_EQ(Prints(), 0);
  EXPECT_TRUE(tw.Logged("CubeFootL"));
}

TEST_F(CreateFootprintsTest, FeetAndSandAreInvisibleToRayCasts) {
  // The runner's ground snapping casts down through its feet and the slab.
  EXPECT_EQ(tw.Find("Sand")->layer(), fe::kIgnoreRaycastLayer);
  // The scene text gives the layer as the plain number 2; this ties that number to the engine's
  // constant.
  EXPECT_EQ(tw.Find("DollyCart1/CubeFootL")->layer(), fe::kIgnoreRaycastLayer);
}

}  // namespace
