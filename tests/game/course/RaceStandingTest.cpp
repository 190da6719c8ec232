// The player's standing on the workout screen during a race: the distance
// left to the finish and the place among the runners, as they change.
#include <gtest/gtest.h>

#include "game/GameTest.h"
#include "game/course/CourseCases.h"
#include "game/course/CourseRace.h"
#include "game/course/RaceStanding.h"

namespace {

template <class Base>
class Standing : public course_test::CourseRace<Base> {
 protected:
  RaceStanding* Standing_() { return this->tw.Find("CanvasMain/RaceStanding")->template GetComponent<RaceStanding>(); }
  std::string Text(const char* name) {
    return this->tw.Find(std::string("CanvasMain/RaceStanding/Panel/") + name)->template GetComponent<fe::Text>()->text;
  }
  bool Shown() { return this->tw.Find("CanvasMain/RaceStanding/Panel")->activeInHierarchy(); }
  float Fill() {
    return this->tw.Find("CanvasMain/RaceStanding/Panel/BarBG/BarFill")
               ->template GetComponent<fe::RectTransform>()
               ->size.x /
           this->tw.Find("CanvasMain/RaceStanding/Panel/BarBG")->template GetComponent<fe::RectTransform>()->size.x;
  }
};

using RaceStandingTest = Standing<fe::test::GameTest>;
using TiedStart = Standing<fe::test::GameTestWithParam<course_test::CourseAndMachine>>;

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
  EXPECT_EQ(Standing_()->place(), 8);
  // Past the target the bar stays full and nothing is left.
  while (!Called("pauseMachine") && elapsed < 400) Second(18);
  ASSERT_TRUE(Called("pauseMachine"));
  tw.Frames(1);
  EXPECT_FALSE(Shown()) << "the result dialog and rank page take over at the finish";
  EXPECT_FLOAT_EQ(Standing_()->done(), 1);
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

// Before the countdown ends every runner stands where it started, level with
// the player: a tie, and a tie is no runner ahead.
TEST_P(TiedStart, EveryoneLevelAtTheStartLeavesThePlayerFirst) {
  const course_test::CourseAndMachine& c = GetParam();
  ASSERT_TRUE(tw.Load(c.scene));
  tw.Frames(1);
  tw.Send("ReceiveUserInfo",
          std::string(R"({"userName":"小明","sex":"1","machineTypeIndex":")") + c.machineType + "\"}");
  tw.Frames(1);
  tw.Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":1000})");
  tw.Frames(1);
  std::vector<float> start;
  for (CharacterControl* r : Robots()) start.push_back(r->pathCart->position);
  ASSERT_EQ(start.size(), 7u);
  tw.Frames(30);
  ASSERT_FALSE(Called("startMachine")) << "still counting down";
  ASSERT_TRUE(Shown());
  const std::vector<CharacterControl*> robots = Robots();
  for (size_t i = 0; i < robots.size(); ++i) ASSERT_EQ(robots[i]->pathCart->position, start[i]) << "nobody has run";
  EXPECT_EQ(Text("TextPlace"), "第1名");
  EXPECT_EQ(Standing_()->place(), 1);
}

INSTANTIATE_TEST_SUITE_P(Courses, TiedStart, ::testing::ValuesIn(course_test::CoursesAndMachines()),
                         course_test::CaseName);

}  // namespace
