// The runner course's power-ups and pickups: fixed resistance levels for
// fixed times, one at a time, the shield that outlives its own time, and
// pickups that start them, vanish when passed and come back 30 s later.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "PowerUpFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "game/powerup/BuffRotate.h"
#include "game/powerup/S10BuffManager.h"

namespace fe::test {
namespace {

// One pickup template per kind, a spot 20 units ahead of the runner, the
// six effect objects.
std::string RunnerCourse(int kind) {
  std::string effects, effectLinks;
  for (int i = 0; i < 6; ++i) {
    effects += (i ? "," : "") + std::string(R"({"name":"Effect)") + std::to_string(i) + R"(","active":false})";
    effectLinks += (i ? "," : "") + std::string("\"BuffEffects/Effect") + std::to_string(i) + "\"";
  }
  // The leading comma is needed because PowerUpScene appends this text after another object. Gem
  // is the only template, so whichever one the manager picks, the pickup has the requested kind.
  // Template and spot are turned differently, 45 and 90 degrees, so a test can tell whose turn a
  // pickup took.
  return R"(,{"name":"FreeRunner","components":[{"type":"RoleRun"}]},
    {"name":"Gem","active":false,"rotation":[0,45,0],"components":[{"type":"BuffRotate","buttonIndex":)" +
         std::to_string(kind) + R"(}]},
    {"name":"BuffSpots","children":[{"name":"Spot0","position":[0,0,20],"rotation":[0,90,0]}]},
    {"name":"BuffEffects","children":[)" +
         effects + R"(]},
    {"name":"BuffManager","components":[{"type":"S10BuffManager","allCubes":["BuffSpots/Spot0"],"allBuffItems":["Gem"],
     "buffs":[)" +
         effectLinks + "]}]}";
}

class RunnerPowerUps : public PowerUpTest {
 protected:
  void LoadCourse(int kind = 0) { Load(PowerUpScene("S10_Test", RunnerCourse(kind))); }
  S10BuffManager& manager() { return *S10BuffManager::instance; }
  SceneObject* Spot() { return tw.Find("BuffSpots/Spot0"); }
  // Null means the spot is empty: its pickup was taken or passed and the next one has not been
  // laid yet.
  SceneObject* Pickup() { return Spot()->childCount() ? Spot()->child(0) : nullptr; }
  // Puts the runner there directly and runs one frame, so pickups see the new place without the
  // stretch in between. Tests that expect a pickup to be gone run one frame more.
  void RunnerAt(const glm::vec3& p) {
    tw.Find("FreeRunner")->transform().setPosition(p);
    tw.Frames(1);
  }
  std::vector<std::string>& sent() { return tw.host->calls; }
};

TEST_F(RunnerPowerUps, TheFirstFrameLaysAPickupOnEverySpot) {
  LoadCourse();
  ASSERT_NE(Pickup(), nullptr);
  EXPECT_TRUE(Pickup()->activeSelf());
  EXPECT_EQ(Pickup()->transform().localPosition(), glm::vec3(0));
  // Level with the spot: the spot's turn, not the template's.
  const glm::vec3 f = Pickup()->transform().forward();
  // A turn of 90 degrees points forward along x, giving 1, and the one frame of spin costs only
  // about 3 degrees. The template's 45 degrees would give 0.71, outside the tolerance.
  EXPECT_NEAR(f.x, 1.f, 0.2f) << "turned with the spot (spinning since)";
}

// The reading of 45 comes first because most of these power-ups send nothing without one. The end
// sends a fixed 30, not the 45 from before.
TEST_F(RunnerPowerUps, EachPowerUpSendsItsLevelAndThirtyAtItsEnd) {
  LoadCourse();
  FeedResistance("45");
  struct Case {
    void (S10BuffManager::*start)();
    const char* level;
    float seconds;
    int effect;
    const char* name;
  };
  const Case cases[] = {
      {&S10BuffManager::SkillLight, "10", 90, 1, "助力器:"},
      {&S10BuffManager::SkillSlow, "40", 60, 2, "减速带:"},
      {&S10BuffManager::SkillSpeed, "20", 60, 0, "加速带:"},
      {&S10BuffManager::SkillIce, "50", 30, 3, "龙卷风:"},
      {&S10BuffManager::SkillInvincible, "0", 60, 4, "防护罩:"},
      {&S10BuffManager::SkillHeavy, "100", 3, 5, "干扰墨汁:"},
  };
  for (const auto& c : cases) {
    sent().clear();
    (manager().*c.start)();
    EXPECT_EQ(sent(), std::vector<std::string>{std::string("setResistance ") + c.level}) << c.name;
    EXPECT_TRUE(Shown("BuffEffects/Effect" + std::to_string(c.effect))) << c.name;
    EXPECT_EQ(Text("CanvasPowerUp/buffPlan/textBuffName"), c.name);
    // Stops 0.1 seconds short of the end, where only the start may have been sent, and then steps
    // 0.1 past it. This pins each duration from both sides.
    tw.Seconds(c.seconds - 0.1);
    EXPECT_EQ(sent().size(), 1u) << c.name;
    tw.Seconds(0.2);
    EXPECT_EQ(sent(), (std::vector<std::string>{std::string("setResistance ") + c.level, "setResistance 30"}))
        << c.name;
    EXPECT_FALSE(Shown("BuffEffects/Effect" + std::to_string(c.effect))) << c.name;
  }
}

TEST_F(RunnerPowerUps, ANewPowerUpCutsTheRunningOneShort) {
  LoadCourse();
  FeedResistance("45");
  sent().clear();
  manager().SkillLight();
  tw.Seconds(10);
  manager().SkillSpeed();
  EXPECT_FALSE(Shown("BuffEffects/Effect1"));
  // Long enough for the first power-up's 90 seconds to run out as well. A single 30 in the list
  // shows that the cut-short one no longer sends its own end.
  tw.Seconds(200);
  EXPECT_EQ(sent(), (std::vector<std::string>{"setResistance 10", "setResistance 20", "setResistance 30"}));
}

TEST_F(RunnerPowerUps, BeforeAnyReadingOnlyTheShieldAndTheEndsSendALevel) {
  LoadCourse();
  manager().SkillLight();
  EXPECT_TRUE(sent().empty());
  tw.Seconds(91);
  EXPECT_EQ(sent(), std::vector<std::string>{"setResistance 30"});
  manager().SkillInvincible();
  EXPECT_EQ(sent().back(), "setResistance 0");
}

TEST_F(RunnerPowerUps, PassingByAtThreeUnitsTakesNothingAndTheSpotRefillsLater) {
  LoadCourse(0);
  // This reference turns false once the object is destroyed, which tells the first pickup apart
  // from a later one in the same spot.
  const Ref<SceneObject> first(Pickup());
  RunnerAt({3, 0, 20});
  EXPECT_TRUE(first) << "3 units is beyond the 1.25 reach";
  // Being passed takes two steps: the runner has been near and is then beyond 6.25, five times the
  // reach. At 6.2 the pickup must still be there, and at 6.3 it goes without starting anything.
  RunnerAt({6.2f, 0, 20});
  EXPECT_TRUE(first);
  RunnerAt({6.3f, 0, 20});
  tw.Frames(1);
  EXPECT_FALSE(first) << "near, then beyond 6.25: passed";
  EXPECT_TRUE(sent().empty());
  tw.Seconds(29.9);
  EXPECT_EQ(Pickup(), nullptr);
  tw.Seconds(0.2);
  ASSERT_NE(Pickup(), nullptr) << "a new pickup 30 s later";
  EXPECT_TRUE(Pickup()->activeSelf());
}

TEST_F(RunnerPowerUps, APickupNeverApproachedStaysAndSpins) {
  LoadCourse(0);
  const Ref<SceneObject> pickup(Pickup());
  const glm::quat before = pickup->transform().localRotation();
  tw.Seconds(0.5);
  EXPECT_TRUE(pickup);
  // 180 degrees a second about its own up.
  const float turned = glm::degrees(glm::angle(glm::inverse(before) * pickup->transform().localRotation()));
  EXPECT_NEAR(turned, 90.f, 1.f);
  // The runner stands 20 units away the whole time. Being far is not enough to remove a pickup
  // that was never near.
  tw.Seconds(120);
  EXPECT_TRUE(pickup);
}

TEST_F(RunnerPowerUps, ReachingAPickupStartsItsPowerUpAndRefillsTheSpot) {
  LoadCourse(0);  // SkillLight on this course
  FeedResistance("45");
  sent().clear();
  RunnerAt({1.2f, 0, 20});
  tw.Frames(1);
  EXPECT_EQ(Pickup(), nullptr);
  EXPECT_EQ(sent(), std::vector<std::string>{"setResistance 10"});
  RunnerAt({0, 0, 100});  // runs on, or the new one would be taken at once
  tw.Seconds(30.1);
  EXPECT_NE(Pickup(), nullptr);
}

// SkillSpeed cuts the shield's running time short, yet the protection stays until a hostile pickup
// uses it up. The speed power-up ends at 60 of the 100 seconds and its 30 is cleared with the
// rest, so the 30 seen afterwards comes from the absorbed pickup.
TEST_F(RunnerPowerUps, TheShieldAbsorbsOneHostilePickupEvenAfterItsTime) {
  LoadCourse(5);  // SkillHeavy: hostile
  FeedResistance("45");
  manager().SkillInvincible();
  manager().SkillSpeed();
  tw.Seconds(100);
  sent().clear();
  RunnerAt({0, 0, 20});
  tw.Frames(1);
  EXPECT_EQ(sent(), std::vector<std::string>{"setResistance 30"}) << "absorbed: no 100";
  EXPECT_FALSE(page().isInvincible);
  EXPECT_EQ(Text("CanvasPowerUp/buffPlan/textBuffName"), "加速带:") << "the panel keeps the cut-short one";
  RunnerAt({0, 0, 100});
  tw.Seconds(30.1);
  EXPECT_NE(Pickup(), nullptr) << "refilled after an absorbed pickup too";
}

// The pickup's power-up replaces the shield's on the panel, but the protection is held separately
// on the page and stays.
TEST_F(RunnerPowerUps, AFriendlyPickupLeavesTheShieldUp) {
  LoadCourse(2);  // SkillSpeed: friendly
  manager().SkillInvincible();
  RunnerAt({0, 0, 20});
  EXPECT_TRUE(page().isInvincible);
  EXPECT_EQ(Text("CanvasPowerUp/buffPlan/textBuffName"), "加速带:");
}

// Taking the pickup sets a refill for 30 seconds later, and the scene is replaced while that is
// pending. Running 31 seconds passes the due moment with the manager already gone.
TEST_F(RunnerPowerUps, ARefillDueAfterTheSceneIsGoneDoesNothing) {
  LoadCourse(0);
  RunnerAt({0, 0, 20});
  ASSERT_TRUE(tw.LoadJson(R"({"name":"Empty","objects":[]})"));
  tw.Seconds(31);
  EXPECT_FALSE(S10BuffManager::instance);
}

}  // namespace
}  // namespace fe::test
