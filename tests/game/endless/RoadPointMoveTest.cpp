// The route follower: straight moves at speed × multiple, the strict
// arrival radius, and the turn toward each new point.
#include <gtest/gtest.h>

#include "EndlessFixture.h"

namespace fe::test {
namespace {

class Follower : public EndlessTest {
 protected:
  // One long tile whose first point lies far ahead, so nothing arrives.
  void LoadFar() {
    ASSERT_TRUE(tw.LoadJson(EndlessScene({Tile("Long", 0, {500, 900})})));
    tw.Frames(1);
  }
  float Z() { return boat().transform().position().z; }
};

TEST_F(Follower, MovesAtItsSpeedTimesTheMultiple) {
  struct Case {
    float speed, multiple, perSecond;
  };
  for (const Case c : {Case{10, 1.6f, 16}, Case{10, 1, 10}, Case{0, 1.6f, 0}, Case{10, 0, 0}, Case{2.5f, 0.4f, 1}}) {
    TestWorld world;
    ASSERT_TRUE(world.LoadJson(EndlessScene({Tile("Long", 0, {500, 900})})));
    world.Frames(1);
    boat().SetMoveSpeed(c.speed);
    boat().SetMoveSpeedmultiple(c.multiple);
    const float before = boat().transform().position().z;
    world.Seconds(1);
    EXPECT_NEAR(boat().transform().position().z - before, c.perSecond, 0.02f) << c.speed << " x " << c.multiple;
  }
}

TEST_F(Follower, ArrivalIsStrictlyWithinAQuarterUnit) {
  LoadFar();
  boat().SetMoveSpeed(0);
  SceneObject* p0 = boat().target();
  for (const float gap : {0.25f, 0.2499f}) {
    boat().transform().setPosition(p0->transform().position() - glm::vec3(0, 0, gap));
    tw.Frames(1);
    EXPECT_EQ(boat().targetIndex(), gap < 0.25f ? 1 : 0) << gap;
  }
}

TEST_F(Follower, TurnsToFaceEachNewPointEvenWhenStill) {
  // The second point lies off to the side of the first.
  std::string tile = Tile("Side", 0, {2, 4});
  const std::string second = "[0,0," + std::to_string(4.f) + "]";
  tile.replace(tile.find(second), second.size(), "[6,0,2]");
  ASSERT_TRUE(tw.LoadJson(EndlessScene({tile})));
  tw.Frames(1);
  boat().SetMoveSpeed(1000);
  tw.Frames(1);  // reaches P0 and turns toward P1, due +x
  ASSERT_EQ(boat().targetIndex(), 1);
  boat().SetMoveSpeed(0);
  tw.Seconds(0.5);
  const glm::vec3 halfway = boat().transform().forward();
  EXPECT_GT(halfway.x, 0.1f);
  EXPECT_LT(halfway.x, 0.99f) << "the turn takes 0.85 s";
  tw.Seconds(0.5);
  EXPECT_NEAR(boat().transform().forward().x, 1.f, 1e-3f);
  EXPECT_NEAR(boat().transform().position().z, 2.f, 1e-3f) << "a still boat turns in place";
}

TEST_F(Follower, AnIdleFollowerStaysUntilARouteIsQueued) {
  ASSERT_TRUE(tw.LoadJson(R"({"name":"S7_Idle","objects":[{"name":"Boat","components":[{"type":"RoadPointMove"}]}]})"));
  tw.Seconds(1);
  EXPECT_EQ(RoadPointMove::instance->target(), nullptr);
  EXPECT_EQ(RoadPointMove::instance->transform().position(), glm::vec3(0));
}

}  // namespace
}  // namespace fe::test
