// The player's standing on the workout screen during a race: the distance
// left to the finish and the place among the runners, as they change.
#include <gtest/gtest.h>

#include "game/GameTest.h"
#include "game/course/CourseRace.h"
#include "game/course/RaceStanding.h"

namespace {

using StandingTest = course_test::CourseRace<fe::test::GameTest>;

class RaceStandingTest : public StandingTest {
 protected:
  RaceStanding* Standing() { return tw.Find("CanvasMain/RaceStanding")->GetComponent<RaceStanding>(); }
  std::string Text(const char* name) {
    return tw.Find(std::string("CanvasMain/RaceStanding/Panel/") + name)->GetComponent<fe::Text>()->text;
  }
  bool Shown() { return tw.Find("CanvasMain/RaceStanding/Panel")->activeInHierarchy(); }
  float Fill() {
    return tw.Find("CanvasMain/RaceStanding/Panel/BarBG/BarFill")->GetComponent<fe::RectTransform>()->size.x /
           tw.Find("CanvasMain/RaceStanding/Panel/BarBG")->GetComponent<fe::RectTransform>()->size.x;
  }
};

TEST_F(RaceStandingTest, PlaceAndDistanceLeftFollowTheRace) {
  Start("S1_OlympicStadium", "1", 400);
  Second(0);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Text("TextLeft"), "距终点：400m");
  // Faster than every robot (they run 5 to 10 km/h): first, and the bar fills.
  for (int s = 0; s < 30; ++s) Second(18);
  EXPECT_EQ(Text("TextPlace"), "第1名");
  EXPECT_EQ(Text("TextLeft"), "距终点：" + std::to_string(400 - static_cast<int>(distance)) + "m");
  EXPECT_NEAR(Fill(), static_cast<int>(distance) / 400.f, 1e-4f);
  // Standing still, every robot passes.
  for (int s = 0; s < 60; ++s) Second(0);
  EXPECT_EQ(Text("TextPlace"), "第8名");
  EXPECT_EQ(Standing()->place(), 8);
  // Past the target the bar stays full and nothing is left.
  while (!Called("pauseMachine") && elapsed < 400) Second(18);
  ASSERT_TRUE(Called("pauseMachine"));
  tw.Frames(1);
  EXPECT_FALSE(Shown()) << "the result dialog and rank page take over at the finish";
  EXPECT_FLOAT_EQ(Standing()->done(), 1);
}

// On the lagoon a resistance machine rides the islands trail while the
// robots run the beach loop: each is ranked by how far round its own track.
TEST_F(RaceStandingTest, RunnersOnAnotherTrackAreRankedByTheirWayRoundIt) {
  Start("S4_LagoonDemo", "2", 3000);
  for (int s = 0; s < 30; ++s) Second(0);
  EXPECT_EQ(Text("TextPlace"), "第8名");
  // At 40 km/h the cart covers 5.6 m a second: round the trail faster than
  // any robot goes round the longer beach loop.
  for (int s = 0; s < 120; ++s) Second(40);
  EXPECT_EQ(Text("TextPlace"), "第1名");
}

TEST_F(RaceStandingTest, WithoutAFinishThereIsNoStanding) {
  ASSERT_TRUE(tw.Load("S2_Demo_Scene_Lake"));
  tw.Frames(1);
  tw.Send("ReceiveUserInfo", R"({"userName":"小明","sex":"1","machineTypeIndex":"1"})");
  tw.Send("ReceiveSceneInfo", R"({"endPoint":false,"pointDistance":0})");
  tw.Frames(2);
  EXPECT_FALSE(Shown());
}

}  // namespace
