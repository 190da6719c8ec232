// In the endless mode a runner hands its speed to the route follower its
// roadPointMove links, instead of to its path cart.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/TypeRegistration.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/RouteSpeedTarget.h"
#include "support/TestWorld.h"

namespace {

// A route follower that keeps the last speed it was given.
class RouteProbe : public fe::Component, public RouteSpeedTarget {
 public:
  float speed = -1;
  void SetMoveSpeed(float unitsPerSecond) override { speed = unitsPerSecond; }
};

}  // namespace

FE_REGISTER(RouteProbe) {}

namespace {

// "S10" in the name puts the runner in the endless mode when it wakes.
std::string EndlessScene(const std::string& roadPointMove) {
  return R"({"name":"S10_Route","objects":[
    {"name":"Route","components":[{"type":"RouteProbe"},{"type":"Animator"}]},
    {"name":"DollyCart1","components":[{"type":"PathCart"},{"type":"CharacterControl")" +
         (roadPointMove.empty() ? "" : R"(,"roadPointMove":")" + roadPointMove + "\"") + "}]}]}";
}

class RouteFollower : public fe::test::GameTest {
 protected:
  CharacterControl* Runner(const std::string& roadPointMove) {
    EXPECT_TRUE(tw.LoadJson(EndlessScene(roadPointMove)));
    tw.Frames(1);
    tw.logs.clear();
    return tw.Find("DollyCart1")->GetComponent<CharacterControl>();
  }
  int LinesNaming(const std::string& text) const {
    int n = 0;
    for (auto& l : tw.logs) n += l.find(text) != std::string::npos;
    return n;
  }
  fe::test::TestWorld tw;
};

TEST_F(RouteFollower, TheLinkedFollowerTakesTheSpeedInUnitsPerSecond) {
  CharacterControl* runner = Runner("Route#RouteProbe");
  runner->SetSpeed(7.2f);
  EXPECT_NEAR(tw.Find("Route")->GetComponent<RouteProbe>()->speed, 2.f, 1e-5f);
  EXPECT_EQ(tw.Find("DollyCart1")->GetComponent<fe::PathCart>()->speed, 0.f) << "the cart is not the endless mode's";
  EXPECT_TRUE(tw.logs.empty());
}

TEST_F(RouteFollower, AMissingOrWrongFollowerIsLoggedOncePerRunner) {
  struct Case {
    const char* link;
    const char* line;
  };
  const Case cases[] = {
      {"", "CharacterControl DollyCart1: no roadPointMove"},
      {"Route#Animator", "CharacterControl DollyCart1: roadPointMove is not a route follower"},
  };
  for (const auto& c : cases) {
    CharacterControl* runner = Runner(c.link);
    runner->SetSpeed(7.2f);
    runner->SetSpeed(3.6f);
    EXPECT_EQ(LinesNaming(c.line), 1) << c.link;
    EXPECT_EQ(tw.logs.size(), 1u) << c.link;
    EXPECT_EQ(tw.Find("Route")->GetComponent<RouteProbe>()->speed, -1.f) << c.link;
  }
}

}  // namespace
