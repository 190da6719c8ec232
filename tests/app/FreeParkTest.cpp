// The free park end to end, headless, through the line protocol: the free
// runner takes the machine's speed, keeps to the paths and is steered by the
// turn buttons and the host's turn commands.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "SceneRig.h"
#include "engine/anim/Animator.h"
#include "game/course/CharacterControl.h"
#include "game/course/RoleRun.h"

namespace {

// The helpers look the runner up by its path at each call and dereference the result unchecked, so
// a scene without FreeRunner or its RoleRun crashes the test rather than failing it.
struct ParkRig : apptest::SceneRig {
  ParkRig() : SceneRig("S3_FreePark") {}
  RoleRun& runner() { return *session.world().activeScene().FindPath("FreeRunner")->GetComponent<RoleRun>(); }
  glm::vec3 pos() { return runner().transform().position(); }
  float yaw() {
    const glm::vec3 f = runner().transform().forward();
    // Yaw is 0 facing +z and 90 facing +x, so a left turn lowers it. The range ends at 180 either
    // way, and differences are taken without wrapping: a measured turn must not cross that seam.
    return glm::degrees(std::atan2(f.x, f.z));
  }
  float animSpeed() { return runner().animator->GetFloat("Speed"); }
};

// Gives one complete protocol line, newline included, so more lines can be appended directly.
// User("2") ends in "machineTypeIndex":"2"} with the index as a JSON string, not a number.
std::string User(const char* machineType) {
  return std::string(R"(ReceiveUserInfo {"userName":"小明","sex":"1","machineTypeIndex":")") + machineType + "\"}\n";
}

TEST(FreePark, TheRunnerWalksAtTheMachinesSpeedOnItsPath) {
  struct Case {
    const char* machineType;
    // The Speed value expected at 12 km/h: type 2 animates at half the rate of type 1, while both
    // must cover the same ground.
    float animation;
  } cases[] = {{"1", 2.5f}, {"2", 1.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("machine type ") + c.machineType);
    ParkRig rig;
    ASSERT_TRUE(RoleRun::instance);
    rig.Lines(User(c.machineType) + "@frames 1\n");
    const float z0 = rig.pos().z;
    rig.Lines("@seconds 1\n");
    EXPECT_EQ(rig.pos().z, z0) << "before any speed it stands";
    EXPECT_EQ(rig.animSpeed(), 0.f);
    // The extra frame lets the new speed take hold before z1 is read, so the two seconds measured
    // next are all walked at full speed.
    rig.Lines("ReceiveData {\"speed\":12,\"distance\":\"10\",\"elapsedTime\":\"3\"}\n@frames 1\n");
    const float z1 = rig.pos().z;
    rig.Lines("@seconds 2\n");
    // One frame of 1/60 s covers 0.1 units at this speed, so a tolerance of 0.05 notices a single
    // frame too many or too few.
    EXPECT_NEAR(rig.pos().z - z1, 12.f, 0.05f) << "6 units a second at 12 km/h";
    EXPECT_NEAR(rig.animSpeed(), c.animation, 1e-4f);
    EXPECT_EQ(rig.session.world().activeScene().FindPath("FreeRunner/Canvas/TextName")->GetComponent<fe::Text>()->text,
              "小明")
        << "named after the user";
    for (auto* cc :
         rig.session.world().activeScene().FindPath("FreeRunner")->GetComponentsInChildren<CharacterControl>())
      ADD_FAILURE() << "a course runner in the park: " << cc->gameObject().path();
  }
}

// Before the user presses start nothing moves the machine, so nothing may
// move the runner: no walk off the path, no pickup taken on the way.
TEST(FreeRunners, StandUntilTheMachineGivesThemASpeed) {
  for (const char* scene : {"S3_FreePark", "S10_PowerUpPark", "S11_EndlessTrail"}) {
    SCOPED_TRACE(scene);
    apptest::SceneRig rig(scene);
    rig.Lines(User("1") + "@frames 1\n");
    const fe::SceneObject* runner = rig.Find("FreeRunner");
    ASSERT_TRUE(runner);
    const glm::vec3 at = runner->transform().position();
    // Throws away what was said while the scene started, so the loop below judges only the ten
    // seconds of standing.
    rig.TakeHostLines();
    rig.Lines("@seconds 10\n");
    EXPECT_LT(glm::length(runner->transform().position() - at), 1e-4f);
    for (const auto& l : rig.TakeHostLines())
      EXPECT_NE(l.rfind("host setResistance", 0), 0u) << "a pickup taken standing still: " << l;
    rig.Lines("ReceiveData {\"speed\":6,\"distance\":\"0\",\"elapsedTime\":\"1\"}\n@seconds 1\n");
    // At the ratio of 6 units a second for 12 km/h, 6 km/h makes about 3 units in this second; 2.5
    // leaves some slack.
    EXPECT_GT(glm::length(runner->transform().position() - at), 2.5f) << "the machine's speed sets it walking";
  }
}

TEST(FreePark, HeldStraightItStopsWhereItsPathEndsYetStillTurns) {
  ParkRig rig;
  // 25 seconds at 6 units a second would be enough for 150 units, so the runner reaches the end of
  // its path with time to spare.
  rig.Lines(User("1") + "ReceiveData {\"speed\":12,\"distance\":\"10\",\"elapsedTime\":\"3\"}\n@seconds 25\n");
  const glm::vec3 stopped = rig.pos();
  EXPECT_GT(stopped.z, 55.f) << "north, past both junctions, to the spur's bend";
  rig.Lines("@seconds 2\n");
  EXPECT_EQ(rig.pos(), stopped);
  EXPECT_EQ(rig.animSpeed(), 0.f);
  // Turn right, along the bend, and it walks on.
  rig.Lines("@axis Horizontal 1\n@seconds 0.35\n@axis Horizontal 0\n@seconds 0.5\n");
  EXPECT_GT(glm::length(rig.pos() - stopped), 2.f);
  EXPECT_NEAR(rig.animSpeed(), 2.5f, 1e-4f);
  // The spur ends a few metres on: there it stops for good.
  rig.Lines("@seconds 5\n");
  const glm::vec3 end = rig.pos();
  rig.Lines("@seconds 1\n");
  EXPECT_EQ(rig.pos(), end);
  EXPECT_EQ(rig.animSpeed(), 0.f);
}

TEST(FreePark, TurnButtonsAndHostCommandsSteerIt) {
  ParkRig rig;
  rig.Lines(User("1") + "@frames 1\n");
  // Degrees a second, the scale for both turns measured below.
  const float rate = rig.runner().rotationSpeed;
  const float y0 = rig.yaw();
  rig.Lines("@press CanvasMain/btLeft\n@seconds 1\n@release CanvasMain/btLeft\n");
  EXPECT_NEAR(rig.yaw() - y0, -rate, 0.05f) << "one second held: rotationSpeed degrees left";
  const float y1 = rig.yaw();
  rig.Lines("ReceiveControl {\"command\":\"itemLeft\"}\n@seconds 0.5\n");
  EXPECT_NEAR(rig.yaw(), y1, 1e-3f) << "itemLeft turns nothing";
  rig.Lines("ReceiveControl {\"command\":\"turnLeft\"}\n@seconds 0.5\n");
  // One frame's turn at 60 frames a second. A turn command is worth 6 frames (0.1 s) plus one
  // immediate step, and the bounds of 5.5 and 7.5 accept 6 or 7 whole steps. Turning through the
  // entire half second would make 30 and fail.
  const float step = rate / 60;
  EXPECT_LE(rig.yaw() - y1, -step * 5.5f);
  EXPECT_GE(rig.yaw() - y1, -step * 7.5f) << "one step now and the frames of 0.1 s";
}

}  // namespace
