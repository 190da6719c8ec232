/*
 * Plays whole races on the course scenes and checks what they leave behind: the state of the
 * runners, the pages and labels on screen, and the calls the test host has recorded. After Start
 * has set up a race, a test either feeds it speed readings through Second or sets the cart's speed
 * itself and lets frames pass. The host's call list keeps growing until a test clears it, so tests
 * that compare exact lists or collect messages clear it at chosen moments. The lagoon cases also
 * check which track and map a machine type selects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Input.h"
#include "engine/path/PathCart.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/CourseRace.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

using RaceTest = course_test::CourseRace<fe::test::GameTest>;

// Follows one race in the order a user meets it: the run, the finish, the rank page, then the exit
// button. Each stage relies on the state left by the one before, so the blocks cannot be
// reordered.
TEST_F(RaceTest, ARaceToAThousandMetresEndsAtTheFinishAndChecksOut) {
  Start("S1_OlympicStadium", "1", 1000);
  ASSERT_TRUE(DollyCartEndEffect::_this);
  ASSERT_GE(Robots().size(), 7u);
  for (auto* r : Robots()) EXPECT_GT(r->pathCart->speed, 0) << "robots run after the countdown";

  // Stays at -1 until the marker has been placed, then holds the whole metres run at the reading
  // where that was first seen.
  int placedAt = -1;
  auto* sand = tw.Find("FootprintZone");
  ASSERT_NE(sand, nullptr);
  // Children already there before the run are not prints. Counting them first lets every later
  // child, from this index on, be taken as a footprint.
  const size_t templates = sand->childCount();
  size_t mostPrints = 0;
  // At 20 km/h, about 5.56 m a second, 1000 m takes about 180 s. The limit of 400 only ends the
  // loop when the finish never comes, and the assertion after it then reports that.
  while (!Called("pauseMachine") && elapsed < 400) {
    Second(20);
    // The highest count is kept, so the later check does not depend on how many prints remain at
    // the finish.
    mostPrints = std::max(mostPrints, sand->childCount() - templates);
    // The soft ground is a ribbon along the lane: every print lies on it.
    const auto* ribbon = sand->GetComponent<fe::MeshRenderer>();
    ASSERT_NE(ribbon, nullptr);
    for (size_t i = templates; i < sand->childCount(); ++i) {
      // The print's world position is brought into the zone's own space, where the ribbon's points
      // are compared with it.
      const glm::vec3 at = sand->transform().InverseTransformPoint(sand->child(i)->transform().position());
      float off = 1e9f;
      // Distance is measured on the ground plane, ignoring height, and to the ribbon's nearest
      // point rather than to the line between points. The 0.3 added to half the width below gives
      // some slack for that.
      for (const glm::vec3& p : ribbon->points) off = std::min(off, glm::length(glm::vec2(at.x - p.x, at.z - p.z)));
      EXPECT_LT(off, ribbon->width / 2 + 0.3f) << "a footprint off the soft ground";
    }
    if (placedAt < 0 && DollyCartEndEffect::_this->placed()) placedAt = static_cast<int>(distance);
    if (placedAt < 0) {
      // With 1000 m to run, an unplaced marker is accepted only while the whole metres are below
      // 971.
      EXPECT_LT(static_cast<int>(distance), 1000 - 29) << "the marker should be placed by now";
    }
  }
  ASSERT_TRUE(Called("pauseMachine")) << "the runner never reached the finish";
  EXPECT_GT(mostPrints, 4u) << "the runner's feet laid no footprints on the home straight";
  // Readings lie about 5.56 m apart, so the first one to reach 971 is below 976.6 and truncates to
  // 976 at most. A value above 977 would mean that a reading in the window was passed over.
  EXPECT_GE(placedAt, 971);
  EXPECT_LE(placedAt, 977) << "placed on the first reading in the window";
  EXPECT_EQ(Count("pauseMachine"), 1);
  tw.Frames(1);

  // The machine pauses: readings go on at 0 km/h.
  for (int i = 0; i < 3; ++i) Second(0);
  EXPECT_EQ(Count("pauseMachine"), 1) << "the open dialog keeps the finish from repeating";
  EXPECT_TRUE(tw.Find("CanvasMain/dialogExitRank")->activeInHierarchy());
  EXPECT_TRUE(tw.Find("CanvasMain/RankPage")->activeInHierarchy());
  EXPECT_TRUE(tw.Find("FinishLine/Arch")->activeInHierarchy());
  EXPECT_TRUE(tw.Find("FinishLine/Arch")->GetComponent<fe::Animator>()->GetBool("Open"));
  EXPECT_TRUE(tw.Find("FinishLine/Fireworks")->activeInHierarchy());
  for (auto* r : Robots()) EXPECT_EQ(r->pathCart->speed, 0) << r->gameObject().name() << " still runs";
  auto* player = tw.Find("DollyCart1")->GetComponent<CharacterControl>();
  EXPECT_EQ(player->pathCart->speed, 0);
  EXPECT_TRUE(player->GetAnimator()->GetBool("Win")) << "the runner celebrates";

  EXPECT_EQ(Label(1, "TextID"), "小明");
  // Collects the names in rows 2 to 8. A set drops duplicates, so seven entries at the end prove
  // seven different names.
  std::set<std::string> robots;
  float lastTime = 0;
  for (int row = 1; row <= 8; ++row) {
    if (row > 1) {
      EXPECT_FALSE(Label(row, "TextID").empty());
      robots.insert(Label(row, "TextID"));
    }
    // The last three characters are cut off as the unit. The size check that follows keeps the
    // subtraction from wrapping below zero and leaves std::stof at least one character to read.
    const std::string t = Label(row, "TextTime");
    ASSERT_GT(t.size(), 3u);
    const float minutes = std::stof(t.substr(0, t.size() - 3));
    // Rows must be ordered by time, and equal times are allowed.
    EXPECT_GE(minutes, lastTime) << "row " << row;
    lastTime = minutes;
    EXPECT_EQ(Label(row, "TextDis"), "1.0km");
  }
  EXPECT_EQ(robots.size(), 7u) << "robot names repeat";

  // Cleared so that the exact comparisons below see only what the exit button causes.
  tw.host->calls.clear();
  auto* exitRank = tw.Find("CanvasMain/dialogExitRank/buttonExitRank")->GetComponent<fe::Button>();
  ASSERT_TRUE(exitRank->Click());
  tw.Frames(1);
  EXPECT_EQ(tw.host->calls, std::vector<std::string>{"uploadScore"});
  // The upload comes at once but the stop is delayed: nothing yet at 0.9 s, done by 1.1 s. The two
  // waits pin the delay to about one second.
  tw.Seconds(0.9);
  EXPECT_FALSE(Called("stopMachine"));
  EXPECT_FALSE(tw.world.app().quitRequested);
  tw.Seconds(0.2);
  EXPECT_EQ(tw.host->calls, (std::vector<std::string>{"uploadScore", "stopMachine"}));
  EXPECT_TRUE(tw.world.app().quitRequested);
}

// A race's computer runners wear what the user's machine asks for: runners
// on a treadmill, riders (the odd models) on a resistance machine.
TEST_F(RaceTest, TheFieldIsDressedForTheUsersMachine) {
  for (const char* scene :
       {"S1_OlympicStadium", "S2_Demo_Scene_Lake", "S4_LagoonDemo", "S5_CanyonRun", "S6_SnowForest"})
    for (const char* machine : {"1", "2"}) {
      // Ten combinations run inside one test, so the trace tells which of them a failure belongs
      // to.
      SCOPED_TRACE(std::string(scene) + " on machine type " + machine);
      tw.host->calls.clear();
      Start(scene, machine, 1000);
      ASSERT_GE(Robots().size(), 7u);
      for (auto* r : Robots()) {
        ASSERT_TRUE(r->roleManager);
        // Odd model numbers are the riders, so the remainder must be 1 for machine type 2 and 0
        // for type 1.
        EXPECT_EQ(r->roleManager->showIndex % 2, std::string(machine) == "2" ? 1 : 0) << r->gameObject().name();
      }
    }
}

TEST_F(RaceTest, OnTheLakeAResistanceMachineFollowsTheSlope) {
  Start("S2_Demo_Scene_Lake", "2", 5000);
  auto* cart = tw.Find("DollyCart1")->GetComponent<fe::PathCart>();
  // A whole lap, quicker than any user runs it.
  cart->speed = 25;
  std::vector<std::string> sent;
  // 3000 frames at 60 Hz are 50 s, in which a cart at 25 units a second covers 1250 units. The
  // calls are read and cleared after every frame, so each message is collected once and in order.
  for (int i = 0; i < 50 * 60; ++i) {
    tw.Frames(1);
    for (auto& c : tw.host->calls)
      if (c.rfind("setResistance ", 0) == 0) sent.push_back(c.substr(14));
    tw.host->calls.clear();
  }
  // The set answers which levels were ever sent, while the vector keeps their order for the check
  // on repeats.
  std::set<std::string> levels(sent.begin(), sent.end());
  EXPECT_TRUE(levels.count("10")) << "no climb of 5 degrees or more";
  EXPECT_TRUE(levels.count("20")) << "no climb of 10 degrees or more";
  EXPECT_TRUE(levels.count("0")) << "never back on the flat";
  for (size_t i = 1; i < sent.size(); ++i) EXPECT_NE(sent[i], sent[i - 1]) << "a level was sent twice in a row";
}

TEST_F(RaceTest, OnTheLakeATreadmillGetsNoResistance) {
  Start("S2_Demo_Scene_Lake", "1", 5000);
  tw.Find("DollyCart1")->GetComponent<fe::PathCart>()->speed = 25;
  tw.Seconds(50);
  // A result of 0 would mean the call begins with that word. The list is not cleared after the
  // start, so calls made while the race was being set up are checked too.
  for (auto& c : tw.host->calls) EXPECT_NE(c.rfind("setResistance", 0), 0u) << c;
}

struct LagoonCase {
  const char* machine;  // nullptr: no user data yet
  const char* track;
  int map;
};

class LagoonTest : public RaceTest, public ::testing::WithParamInterface<LagoonCase> {};

TEST_P(LagoonTest, MachineTypePicksTheTrackAndTheMap) {
  const auto& c = GetParam();
  if (c.machine) {
    Start("S4_LagoonDemo", c.machine, 1000);
  } else {
    // Without user data the scene is loaded directly, and the expected track and map are the same
    // as for machine type 1.
    ASSERT_TRUE(tw.Load("S4_LagoonDemo"));
    tw.Frames(2);
  }
  auto* track = tw.Find(c.track)->GetComponent<fe::PathTrack>();
  EXPECT_EQ(tw.Find("DollyCart1")->GetComponent<fe::PathCart>()->track.get(), track);
  EXPECT_EQ(tw.Find("FinishLine")->GetComponent<fe::PathCart>()->track.get(), track);
  // The computer runners race on their lanes beside it: each lane follows
  // the chosen track a few metres off, never the other one.
  ASSERT_GE(Robots().size(), 7u);
  for (auto* r : Robots()) {
    const fe::PathTrack* lane = r->pathCart->track.get();
    ASSERT_TRUE(lane) << r->gameObject().name();
    // Three points along each lane are compared with the whole chosen track, walked in steps of
    // half a unit. A lane that belongs to the other track would be far off at one of them.
    for (float f : {0.1f, 0.4f, 0.7f}) {
      const glm::vec3 p = lane->PointAt(lane->length() * f);
      float nearest = 1e9f;
      for (float s = 0; s < track->length(); s += 0.5f) nearest = std::min(nearest, glm::length(track->PointAt(s) - p));
      EXPECT_LT(nearest, 5.f) << r->gameObject().name() << " races away from " << c.track;
    }
  }
  // Exactly one of the five maps may be active, so the others are checked to be off as well.
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(tw.Find("CanvasMain/MiniMap/Map" + std::to_string(i))->activeSelf(), i == c.map) << "map " << i;
  // The runner runs on the chosen track, and the marker follows it on the map.
  tw.Find("DollyCart1")->GetComponent<fe::PathCart>()->SetPosition(track->length() * 0.3f);
  // The runner's transform is compared only after a frame has run with the new cart position.
  tw.Frames(1);
  EXPECT_NEAR(glm::length(tw.Find("DollyCart1")->transform().position() - track->PointAt(track->length() * 0.3f)), 0,
              1e-3f);
}

INSTANTIATE_TEST_SUITE_P(RaceCases, LagoonTest,
                         ::testing::Values(LagoonCase{nullptr, "DollyTrack1", 2}, LagoonCase{"1", "DollyTrack1", 2},
                                           LagoonCase{"2", "DollyTrack2", 3}),
                         [](const auto& info) {
                           return info.param.machine ? std::string("type") + info.param.machine
                                                     : std::string("no_type");
                         });

}  // namespace
