#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/GameTest.h"
#include "game/KeptWorkouts.h"
#include "game/host/GhostChoice.h"
#include "game/scenes/HomeGhostButtons.h"
#include "support/TestWorld.h"

namespace {

class HomeGhostButtonsTest : public fe::test::GameTest {
 protected:
  void TearDown() override {
    WorkoutLog::Set(nullptr);
    fe::test::GameTest::TearDown();
  }
  bool Shown(int index) {
    auto* o = tw.Find("CanvasHome/Buttons/Button" + std::to_string(index) + "/Challenge");
    return o && o->activeInHierarchy();
  }
  fe::test::TestWorld tw;
  std::shared_ptr<game_test::KeptWorkouts> kept = std::make_shared<game_test::KeptWorkouts>();
};

// 挑战最佳 shows on the cards of scenes with a finished workout, and opens
// the scene with its best as the ghost; the card itself races no ghost.
TEST_F(HomeGhostButtonsTest, ACardWithAFinishedWorkoutOffersItsBestAsTheGhost) {
  kept->finishedScenes = {"S2_Demo_Scene_Lake", "S5_CanyonRun"};
  WorkoutLog::Set(kept);
  ASSERT_TRUE(tw.Load("Home"));
  tw.Frames(1);
  for (int index : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13})
    EXPECT_EQ(Shown(index), index == 2 || index == 4) << "build index " << index;  // S5 is build index 4
  ASSERT_TRUE(tw.Find("CanvasHome/Buttons/Button2/Challenge")->GetComponent<fe::Button>()->Click());
  tw.Frames(1);
  EXPECT_EQ(tw.world.activeScene().name(), "S2_Demo_Scene_Lake");
  EXPECT_EQ(GhostChoice::home, "best");
  tw.Send("ReceiveUserInfo", R"({"userName":"小明","sex":"1","machineTypeIndex":"1"})");
  tw.Frames(1);
  tw.Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":2000})");
  tw.Frames(1);
  EXPECT_EQ(kept->asked.at(0), "best S2_Demo_Scene_Lake 2000") << "the course's best looked up for its race";

  // Back home, the choice is forgotten: the card alone opens a plain race.
  ASSERT_TRUE(tw.Load("Home"));
  tw.Frames(1);
  EXPECT_EQ(GhostChoice::home, "");
  ASSERT_TRUE(tw.Find("CanvasHome/Buttons/Button2")->GetComponent<fe::Button>()->Click());
  tw.Frames(1);
  EXPECT_EQ(tw.world.activeScene().name(), "S2_Demo_Scene_Lake");
  EXPECT_EQ(GhostChoice::home, "");
}

TEST_F(HomeGhostButtonsTest, WithoutAHistoryOrAFinishedWorkoutNoCardOffersIt) {
  for (bool history : {false, true}) {
    SCOPED_TRACE(history ? "an empty history" : "no history");
    WorkoutLog::Set(history ? kept : nullptr);
    ASSERT_TRUE(tw.Load("Home"));
    tw.Frames(1);
    for (int index : {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13}) EXPECT_FALSE(Shown(index)) << "build index " << index;
  }
}

}  // namespace
