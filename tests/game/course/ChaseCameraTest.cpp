// The free runner's camera rig: in place at once, then gliding behind the
// walker's heading.
#include <gtest/gtest.h>

#include "game/course/ChaseCamera.h"
#include "support/TestWorld.h"

namespace {

// The walker stands unturned at (5, 0, 5), so the offset puts the rig at (5, 2, 1), and lookHeight
// makes it look at (5, 1, 5).
constexpr const char* kScene = R"({"name":"T","objects":[
  {"name":"Walker","position":[5,0,5]},
  {"name":"Rig","components":[{"type":"ChaseCamera","target":"Walker","offset":[0,2,-4],"lookHeight":1}]}]})";

float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }

TEST(ChaseCamera, StartsBehindItsTargetAndGlidesRoundWhenItTurns) {
  fe::test::TestWorld tw;
  tw.LoadJson(kScene);
  fe::Transform& walker = tw.Find("Walker")->transform();
  fe::Transform& rig = tw.Find("Rig")->transform();
  // Checked before any call to Frames, so the load alone must have placed the rig.
  EXPECT_LT(Distance(rig.position(), {5, 2, 1}), 1e-4f) << "behind and above from the first frame";
  const glm::vec3 look = glm::normalize(glm::vec3(5, 1, 5) - rig.position());
  EXPECT_GT(glm::dot(rig.forward(), look), 0.9999f) << "looking at the point above the walker";

  walker.setLocalEulerAngles({0, 90, 0});  // now facing +x: behind is -x
  tw.Frames(1);
  // Turned by 90 degrees the offset becomes (-4, 2, 0), which puts the new place at (1, 2, 5). The
  // rig starts about 5.7 m from it.
  const float firstGap = Distance(rig.position(), {1, 2, 5});
  EXPECT_GT(firstGap, 1.f) << "no jump: it glides";
  tw.Seconds(3);
  EXPECT_LT(Distance(rig.position(), {1, 2, 5}), 1e-3f);

  // Walking on: it keeps the same place behind.
  walker.setPosition({15, 0, 5});
  tw.Seconds(3);
  // The walker's turn is unchanged, so the offset is still (-4, 2, 0) and the place moves 10 m
  // along x with the walker.
  EXPECT_LT(Distance(rig.position(), {11, 2, 5}), 1e-3f);
}

TEST(ChaseCamera, WithoutATargetItSaysSoAndStays) {
  fe::test::TestWorld tw;
  tw.LoadJson(R"({"name":"T","objects":[{"name":"Rig","position":[1,2,3],"components":[{"type":"ChaseCamera"}]}]})");
  tw.Frames(3);
  EXPECT_TRUE(tw.Logged("ChaseCamera Rig: no target to follow"));
  EXPECT_EQ(tw.Find("Rig")->transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
