#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/GameState.h"
#include "game/GameTest.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/host/FreeRunnerTarget.h"
#include "game/host/MachineCapabilities.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/host/WorkoutLog.h"
#include "game/scenes/TestUI.h"
#include "game/state/StaticState.h"
#include "game/training/TrainingSettings.h"
#include "game/workout/MainUI.h"
#include "support/BuildList.h"
#include "support/TestWorld.h"

namespace {

// A machine that takes a target power, as a Bluetooth trainer installs.
struct PowerMachine : MachineCapabilities {
  bool TakesTargetPower() const override { return true; }
};

// A workout log that keeps nothing, as an app would install its store.
struct NoLog : WorkoutLog {
  void Reading(const Start&, const StageBean&) override {}
  void Finished(int) override {}
  void Closed() override {}
  std::optional<Past> Find(const std::string&, const std::string&, int) override { return std::nullopt; }
  std::vector<std::string> FinishedScenes() override { return {}; }
};

// One piece of static state a game can leave behind, and how to tell that
// it is back to its start value.
struct Leftover {
  const char* what;
  std::function<void()> leave;
  std::function<bool()> gone;
};

const Leftover kLeftovers[] = {
    {"user record", [] { PlayerData::userData = std::make_shared<UserData>(); },
     [] { return PlayerData::userData && PlayerData::MachineType() == "1"; }},
    {"reading", [] { PlayerData::stageBean->distance = "900"; }, [] { return !PlayerData::stageBean->distance; }},
    {"control record", [] { PlayerData::controlData->command = "turnLeft"; },
     [] { return !PlayerData::controlData->command; }},
    {"scene info", [] { PlayerData::sceneInfo = nullptr; },
     [] { return PlayerData::sceneInfo && !PlayerData::sceneInfo->endPoint; }},
    {"game mode", [] { PlayerData::gameMode = PlayerData::GameMode::InfiniteLoopMode; },
     [] { return PlayerData::gameMode == PlayerData::GameMode::OldLoopMode; }},
    {"indulge model", [] { PlayerData::isIndulgeModel = true; }, [] { return !PlayerData::isIndulgeModel; }},
    {"back-to-app handler", [] { PlayerData::backToMainApp += [] {}; },
     [] { return PlayerData::backToMainApp.empty(); }},
    {"robot-run handler", [] { PlayerData::allRobotRun += [](bool) {}; },
     [] { return PlayerData::allRobotRun.empty(); }},
    {"jump index", [] { ReceiveMobelData::jumpToIndex = 4; }, [] { return ReceiveMobelData::jumpToIndex == 0; }},
    {"scene-info handler", [] { ReceiveMobelData::actReceiveSceneInfo += [] {}; },
     [] { return ReceiveMobelData::actReceiveSceneInfo.empty(); }},
    {"control handler", [] { ReceiveMobelData::actReceiveControl += [] {}; },
     [] { return ReceiveMobelData::actReceiveControl.empty(); }},
    {"debug screen", [] { TestUI::debugUi = true; }, [] { return !TestUI::debugUi; }},
    {"training threshold", [] { TrainingSettings::ftp = 250; }, [] { return !TrainingSettings::ftp; }},
    {"machine capabilities", [] { MachineCapabilities::Install(std::make_shared<PowerMachine>()); },
     [] { return !MachineCapabilities::HostTakesTargetPower(); }},
    {"workout log", [] { WorkoutLog::Set(std::make_shared<NoLog>()); }, [] { return WorkoutLog::Get() == nullptr; }},
};

// Lets a test run the fixture's own SetUp, as the next test's start does.
class NextTest : public fe::test::GameTest {
 public:
  using fe::test::GameTest::SetUp;
  void TestBody() override {}
};

TEST(GameState, EveryLeftoverIsGoneAfterTheReset) {
  for (const auto& l : kLeftovers) {
    l.leave();
    EXPECT_FALSE(l.gone()) << l.what << ": the case must leave something";
    ResetGameState();
    EXPECT_TRUE(l.gone()) << l.what;
  }
}

TEST(GameState, WhatOneTestLeavesTheNextDoesNotSee) {
  for (const auto& l : kLeftovers) l.leave();
  NextTest next;
  next.SetUp();
  for (const auto& l : kLeftovers) EXPECT_TRUE(l.gone()) << l.what;
}

// The registered screen and finish marker are cleared even while the scene
// that registered them is still alive (a test that ends without unloading).
TEST(GameState, RegisteredInstancesAreClearedWhileTheirSceneLives) {
  ResetGameState();
  fe::test::TestWorld tw;
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  ASSERT_TRUE(MainUI::_this);
  ASSERT_TRUE(DollyCartEndEffect::_this);
  ResetGameState();
  EXPECT_FALSE(MainUI::_this);
  EXPECT_FALSE(DollyCartEndEffect::_this);
  EXPECT_TRUE(tw.Find("CanvasMain")->GetComponent<MainUI>()) << "the screen itself stays";

  ASSERT_TRUE(tw.Load("S3_FreePark"));
  ASSERT_TRUE(FreeRunnerTarget::instance) << "the park's free runner registered itself";
  ResetGameState();
  EXPECT_FALSE(FreeRunnerTarget::instance);
}

// Every scene of the build list in turn, as a player goes from one to the
// next, then the world gone: whatever a scene left in a registered static (a
// link to one of its components, a handler) is let go of by the reset.
TEST(GameState, NoStaticHoldsOnToAnyBuildSceneAfterTheReset) {
  ResetGameState();
  const auto scenes = fe::test::BuildList();
  ASSERT_FALSE(scenes.empty()) << "content/build.json does not read";
  std::set<std::string> held;
  {
    fe::test::TestWorld tw;
    AttachGameState(tw.world);
    for (const auto& scene : scenes) {
      ASSERT_TRUE(tw.Load(scene)) << scene;
      tw.Frames(2);
      for (const StaticState* s : StaticState::All())
        if (s->Holds()) held.insert(s->name());
    }
  }
  // The walk reaches what the scenes register, so the reset below is tested
  // on links that were set.
  for (const char* name :
       {"MainUI::_this", "DollyCartEndEffect::_this", "WorkoutPlayer::instance", "FreeRunnerTarget::instance",
        "PowerUpScreen::instance", "S10BuffManager::instance", "BoatMoveState::instance", "RoadMapManager::instance",
        "RoadPointMove::instance", "SceneObjectManager::instance"})
    EXPECT_TRUE(held.count(name)) << name << " was set by no scene of the build list";
  ResetGameState();
  for (const StaticState* s : StaticState::All()) EXPECT_FALSE(s->Holds()) << s->name() << " outlives the reset";
}

}  // namespace

namespace {

// A course after an endless scene runs as a course: the mode is settled as
// each scene activates, before any of its steps (the runners' wake-up never
// resets it, and the workout screen's first frame reads it).
TEST(GameState, TheModeFollowsEachSceneAsItActivates) {
  ResetGameState();
  fe::test::TestWorld tw;
  AttachGameState(tw.world);
  PlayerData::gameMode = PlayerData::GameMode::InfiniteLoopMode;  // as an endless scene leaves it
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  EXPECT_EQ(PlayerData::gameMode, PlayerData::GameMode::OldLoopMode);
  EXPECT_TRUE(tw.Find("CanvasMain/buttonBack")->activeSelf()) << "the screen's first frame saw the course mode";
  ResetGameState();
}

}  // namespace
