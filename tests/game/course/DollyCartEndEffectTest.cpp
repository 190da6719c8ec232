/*
 * Checks the finish marker of a race: when it is placed, where it stands, and what happens once
 * the runner gets there. Race sets the target and loads a scene built from JSON, Distance feeds in
 * a reading and runs a frame, and the tests then move the runner's cart themselves. The distance
 * reading decides whether the marker is placed, while the gap between the carts on the track
 * decides when the race ends, so a test has to set both. The target lives in static player data,
 * which Race replaces each time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/path/PathCart.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/host/PlayerData.h"
#include "game/workout/MainUI.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// A straight 3 km track with the player's runner, one robot, the finish
// marker on its own cart (gate hidden, fireworks off) and a workout screen
// with its hidden result dialog and rank page.
std::string FinishScene(bool runReverse) {
  // Builds one runner whose references are all paths made from its name, starting at 100 on the
  // track. The text ends in a comma because more objects follow it in the list.
  auto runner = [](const std::string& name, bool reverse) {
    return R"({"name":")" + name + R"(","components":[{"type":"PathCart","track":"DollyTrack1","position":100},
      {"type":"CharacterControl","pathCart":")" +
           name + R"(","roleManager":")" + name + R"(/Role","runReverse":)" + (reverse ? "true" : "false") +
           R"(}],"children":[{"name":"Role","components":[{"type":"RoleManager","models":[")" + name +
           R"(/Role/Model"]}],"children":[{"name":"Model","components":[{"type":"Animator"}]}]}]},)";
  };
  // The finish cart is given no position, so it starts at 0; the tests rely on that to tell an
  // unplaced marker.
  return R"({"name":"FinishTest","objects":[
    {"name":"DollyTrack1","components":[{"type":"PathTrack","waypoints":[[0,0,0],[0,0,3000]]}]},)" +
         runner("DollyCart1", runReverse) + runner("DollyCart2", false) +
         R"({"name":"FinishCart","components":[{"type":"PathCart","track":"DollyTrack1"},
      {"type":"DollyCartEndEffect","pathCart":"FinishCart","animator":"FinishCart/Gate","yanhua":"FinishCart/Fireworks"}],
     "children":[{"name":"Gate","active":false,"components":[{"type":"Animator"}]},
                 {"name":"Fireworks","active":false,"components":[{"type":"ParticleBurst","count":8}]}]},
    {"name":"CanvasMain","components":[{"type":"Canvas"},
      {"type":"MainUI","dialogExitRank":"CanvasMain/dialogExitRank","rankPage":"CanvasMain/RankPage"}],
     "children":[{"name":"dialogExitRank","active":false},{"prefab":"RankPagePanel","name":"RankPage","active":false}]}
  ]})";
}

class FinishTest : public fe::test::GameTest {
 protected:
  void Race(bool endPoint = true, bool runReverse = false) {
    // Set before the scene loads, so its objects find the target from their first frame on.
    PlayerData::sceneInfo = std::make_shared<SceneInfo>();
    PlayerData::sceneInfo->endPoint = endPoint;
    PlayerData::sceneInfo->pointDistance = 1000;
    ASSERT_TRUE(tw.LoadJson(FinishScene(runReverse)));
    tw.Frames(1);
  }
  // Takes text, as the reading is kept as a string, which also lets a case pass something that is
  // no number.
  void Distance(const char* d) {
    PlayerData::stageBean->distance = d;
    tw.Frames(1);
  }
  fe::PathCart* Cart(const char* name) { return tw.Find(name)->GetComponent<fe::PathCart>(); }
  DollyCartEndEffect* Finish() { return tw.Find("FinishCart")->GetComponent<DollyCartEndEffect>(); }
  // True only if the object's parents are active as well.
  bool Active(const char* path) { return tw.Find(path)->activeInHierarchy(); }
  int Calls(const std::string& c) {
    return static_cast<int>(std::count(tw.host->calls.begin(), tw.host->calls.end(), c));
  }

  TestWorld tw;
};

// The distances are fed in order, one frame each, and only the state after the last one is
// compared.
struct WindowCase {
  const char* what;
  std::vector<const char*> distances;
  bool placed;
};

class FinishWindow : public FinishTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(FinishWindow, MarkerIsPlacedOnlyWithinThirtyOfTheTarget) {
  Race();
  for (const char* d : GetParam().distances) Distance(d);
  EXPECT_EQ(Finish()->placed(), GetParam().placed);
  EXPECT_EQ(Active("FinishCart/Gate"), GetParam().placed);
  // The marker stands 30 ahead of the runner's cart, not at the distance still to go: a reading of
  // 971 puts it at 130 with the cart at 100, although 29 are left.
  if (GetParam().placed)
    EXPECT_FLOAT_EQ(Cart("FinishCart")->position.get(), Cart("DollyCart1")->position.get() + 30);
  else
    EXPECT_FLOAT_EQ(Cart("FinishCart")->position.get(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    FinishCases, FinishWindow,
    ::testing::Values(WindowCase{"At970", {"900", "970"}, false}, WindowCase{"At971", {"970", "971"}, true},
                      WindowCase{"At1029", {"1029"}, true}, WindowCase{"JumpPast", {"970", "1030", "1100"}, false},
                      WindowCase{"NotANumber", {"980.5", "abc", ""}, false}, WindowCase{"Exactly1000", {"1000"}, true}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FinishTest, MarkerStaysWhereItWasFirstPlaced) {
  Race();
  Distance("975");
  const float at = Cart("FinishCart")->position.get();
  // The next reading is still inside the window, so placing the marker again would move it from
  // 130 to 140.
  Cart("DollyCart1")->SetPosition(110);
  Distance("985");
  EXPECT_FLOAT_EQ(Cart("FinishCart")->position.get(), at);
}

TEST_F(FinishTest, ReverseRunnerGetsItsMarkerBehindItsCartPosition) {
  Race(true, true);
  Distance("980");
  // The cart starts at 100 and this runner heads towards lower positions, so 30 ahead of it is 70.
  EXPECT_FLOAT_EQ(Cart("FinishCart")->position.get(), 70);
}

TEST_F(FinishTest, ReachingTheMarkerEndsTheRace) {
  Race();
  // Gets the robot moving first; otherwise finding it at a standstill later would prove nothing.
  PlayerData::allRobotRun.Invoke(true);
  EXPECT_GT(Cart("DollyCart2")->speed, 0) << "the robot should be running";
  Distance("975");
  ASSERT_TRUE(Finish()->placed());
  Cart("DollyCart1")->SetPosition(129);  // exactly 1.0 from the marker
  tw.Frames(2);
  EXPECT_FALSE(Active("CanvasMain/dialogExitRank")) << "exactly 1.0 apart is not there yet";
  EXPECT_EQ(Calls("pauseMachine"), 0);
  // Running on, the runner crosses into reach within a frame or two.
  tw.Find("DollyCart1")->GetComponent<CharacterControl>()->SetSpeed(12);
  tw.Frames(2);

  EXPECT_EQ(Calls("pauseMachine"), 1);
  EXPECT_TRUE(Active("CanvasMain/dialogExitRank"));
  EXPECT_TRUE(Active("CanvasMain/RankPage"));
  EXPECT_TRUE(tw.Find("FinishCart/Gate")->GetComponent<fe::Animator>()->GetBool("Open"));
  EXPECT_TRUE(Active("FinishCart/Fireworks"));
  EXPECT_EQ(Cart("DollyCart2")->speed, 0) << "robots stop";
  EXPECT_EQ(Cart("DollyCart1")->speed, 0);
  // Only the player celebrates; the robot stops without the winning pose.
  EXPECT_TRUE(tw.Find("DollyCart1")->GetComponent<CharacterControl>()->GetAnimator()->GetBool("Win"));
  EXPECT_FALSE(tw.Find("DollyCart2")->GetComponent<CharacterControl>()->GetAnimator()->GetBool("Win"));

  // The open dialog keeps it from repeating.
  tw.Frames(30);
  EXPECT_EQ(Calls("pauseMachine"), 1);
}

TEST_F(FinishTest, WithoutAFinishNothingHappens) {
  Race(false);
  Distance("1000");
  // Puts the runner on the very spot of the unplaced marker, so being close is shown not to be
  // enough by itself.
  Cart("DollyCart1")->SetPosition(0);
  tw.Frames(5);
  EXPECT_FALSE(Finish()->placed());
  EXPECT_FALSE(Active("FinishCart/Gate"));
  EXPECT_FALSE(Active("CanvasMain/dialogExitRank"));
  EXPECT_EQ(Calls("pauseMachine"), 0);
}

TEST_F(FinishTest, ShowResetsTheMarkerAndPlayEffectOpensIt) {
  Race();
  auto* gate = tw.Find("FinishCart/Gate")->GetComponent<fe::Animator>();
  // Played first so that the reset has something to undo. The gate's flag is set even though its
  // object is still hidden.
  Finish()->PlayEffect();
  EXPECT_TRUE(gate->GetBool("Open"));
  EXPECT_TRUE(Active("FinishCart/Fireworks"));
  Finish()->Show(true);
  EXPECT_FALSE(gate->GetBool("Open"));
  EXPECT_FALSE(Active("FinishCart/Fireworks"));
  EXPECT_TRUE(Active("FinishCart/Gate"));
  Finish()->Show(false);
  EXPECT_FALSE(Active("FinishCart/Gate"));
}

TEST_F(FinishTest, RegistersItselfForTheSceneOnly) {
  Race();
  EXPECT_EQ(DollyCartEndEffect::_this.get(), Finish());
  // The registration is static and outlives the scene, so it has to empty itself when the marker
  // goes. DestroyNow removes the object at once, so no frame is needed before looking.
  tw.world.DestroyNow(tw.Find("FinishCart"));
  EXPECT_FALSE(DollyCartEndEffect::_this);
}

}  // namespace
