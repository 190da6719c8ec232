#include <gtest/gtest.h>

#include <string>

#include "game/GameTest.h"
#include "game/course/MiniMap.h"
#include "game/host/PlayerData.h"
#include "game/workout/MainUI.h"
#include "game/workout/RankPage.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

class CourseContent : public fe::test::GameTestWithParam<const char*> {
 protected:
  TestWorld tw;
};

// What the end of a race and the mini map need from every course's workout screen.
TEST_P(CourseContent, WorkoutScreenHoldsTheRankPageAndTheMiniMap) {
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(2);
  auto* canvas = tw.Find("CanvasMain");
  ASSERT_NE(canvas, nullptr);
  auto* ui = canvas->GetComponent<MainUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->rankPage);
  auto* map = dynamic_cast<MiniMap*>(ui->miniMap.get());
  ASSERT_TRUE(map);
  EXPECT_EQ(ui->rankPage->gameObject().path(), "CanvasMain/RankPage");
  EXPECT_FALSE(ui->rankPage->gameObject().activeSelf()) << "the rank page starts hidden";
  ASSERT_TRUE(ui->dialogExitRank);
  EXPECT_FALSE(ui->dialogExitRank->activeSelf()) << "the result dialog starts hidden";
  EXPECT_EQ(ui->rankPage->rankListGos.size(), 8u);
  for (int i = 1; i <= 8; ++i)
    for (const char* label : {"TextID", "TextSpeed", "TextDis", "TextTime"}) {
      auto* o = tw.Find("CanvasMain/RankPage/Row" + std::to_string(i) + "/" + label);
      ASSERT_NE(o, nullptr) << "Row" << i << "/" << label;
      EXPECT_NE(o->GetComponent<fe::Text>(), nullptr);
    }
  EXPECT_EQ(map->gameObject().parent(), canvas) << "the mini map reads its parent's scale";
  EXPECT_EQ(map->maps.size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseContent, ::testing::Values("S1_OlympicStadium", "S2_Demo_Scene_Lake", "S4_LagoonDemo", "S5_CanyonRun", "S6_SnowForest"));

}  // namespace
