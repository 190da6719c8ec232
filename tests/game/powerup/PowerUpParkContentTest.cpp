// The runner's power-up course as a runner meets it: spots on the road ahead
// and across its width, a pickup of each kind that shows whether it helps,
// the six effects travelling with the runner and the power-up panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTest.h"
#include "game/course/RoleRun.h"
#include "game/powerup/BuffRotate.h"
#include "game/powerup/ImageBootUIPage.h"
#include "game/powerup/S10BuffManager.h"
#include "support/TestWorld.h"

namespace {

glm::vec3 Flat(glm::vec3 p) { return {p.x, 0, p.z}; }

// These tests load the real S10_PowerUpPark scene, not one built in code, and check how its
// content is laid out. SetUp asserts that the runner and the manager exist; a fatal failure there
// keeps the test body from running, so the tests use both pointers without checking again.
class PowerUpParkContent : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    ASSERT_TRUE(tw.Load("S10_PowerUpPark"));
    runner = tw.Find("FreeRunner");
    ASSERT_NE(runner, nullptr);
    // Before the first frame: where the runner starts and how it faces.
    start = runner->transform().position();
    ahead = glm::normalize(Flat(runner->transform().forward()));
    // The manager lays its pickups in the first frame, so the tests that look for them depend on
    // this step.
    tw.Frames(1);
    manager = S10BuffManager::instance.get();
    ASSERT_NE(manager, nullptr);
  }
  // How far a spot stands right of the road's middle, found by walking out
  // to both edges along the spot's right (spots face along the road).
  float Across(const fe::SceneObject* spot) {
    const glm::vec3 p = spot->transform().position();
    const glm::vec3 right = glm::normalize(Flat(spot->transform().right()));
    // Walks out in steps of 0.05 and probes the next step before taking it, so d ends as the last
    // distance still on the road. The limit of 20 ends the walk where no edge is found.
    auto edge = [&](float dir) {
      float d = 0;
      while (d < 20 && RoleRun::OnRoad(p + right * (dir * (d + 0.05f)), 0.01f)) d += 0.05f;
      return d;
    };
    // Half the difference of the two distances is the offset from the middle: 0 when both edges
    // are equally far, and 1 in size when they are 3 and 5 units away.
    return (edge(1) - edge(-1)) / 2;
  }
  fe::test::TestWorld tw;
  fe::SceneObject* runner = nullptr;
  S10BuffManager* manager = nullptr;
  glm::vec3 start{0}, ahead{0};
};

TEST_F(PowerUpParkContent, TheFirstSpotIsTwentyAheadOnTheRunnersLine) {
  ASSERT_FALSE(manager->allCubes.empty());
  ASSERT_TRUE(manager->allCubes[0]);
  const glm::vec3 first = manager->allCubes[0]->transform().position();
  const glm::vec3 expected = start + ahead * 20.f;
  EXPECT_NEAR(first.x, expected.x, 2e-3f);
  EXPECT_NEAR(first.z, expected.z, 2e-3f);
  EXPECT_NEAR(first.y, start.y, 2e-3f) << "level with the runner's feet";
  EXPECT_TRUE(RoleRun::OnRoad(start));
  // Nothing on the way there: the runner holding straight meets this one first.
  for (size_t i = 1; i < manager->allCubes.size(); ++i) {
    // Splits the flat offset from the start into a part along the runner's heading and the
    // distance left over sideways, so each spot can be tested against a straight lane.
    const glm::vec3 rel = Flat(manager->allCubes[i]->transform().position() - start);
    const float along = glm::dot(rel, ahead), aside = glm::length(rel - ahead * along);
    // The lane is the pickup reach plus 0.5 to either side, 1.75 for a reach of 1.25. A spot 10
    // ahead and 1 aside would fail, while one 10 ahead and 2 aside passes. The lane also begins
    // 6.25 behind the start, the distance up to which a pickup still counts as near.
    EXPECT_FALSE(along > -6.25f && along < 20.f && aside < BuffRotate::kRunnerReach + 0.5f)
        << manager->allCubes[i]->name() << " is in the way or at the start";
  }
}

TEST_F(PowerUpParkContent, SpotsRunRoundTheRoadAndAcrossIt) {
  fe::SceneObject* spots = tw.Find("BuffSpots");
  ASSERT_NE(spots, nullptr);
  ASSERT_GE(manager->allCubes.size(), 20u);
  ASSERT_EQ(manager->allCubes.size(), spots->childCount()) << "every spot under BuffSpots is laid, once";
  int left = 0, middle = 0, right = 0, pairs = 0;
  float round = 0;
  for (size_t i = 0; i < manager->allCubes.size(); ++i) {
    fe::SceneObject* spot = manager->allCubes[i].get();
    ASSERT_NE(spot, nullptr);
    SCOPED_TRACE(spot->name());
    EXPECT_EQ(spot->parent(), spots);
    const glm::vec3 p = spot->transform().position();
    fe::RaycastHit hit;
    // The ray starts one unit above the spot and points straight down, so it meets whatever
    // surface lies on top there. That has to be the road collider, at the spot's own height within
    // 0.01.
    ASSERT_TRUE(fe::Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, hit));
    EXPECT_NE(hit.collider->gameObject().name().find("RoadCollider"), std::string::npos) << "stands on the road";
    EXPECT_NEAR(hit.point.y, p.y, 0.01f) << "on its surface";
    const float across = Across(spot);
    EXPECT_LT(std::abs(across), 3.f) << "room to pass it on either side";
    // Each comparison adds 0 or 1. The bands leave gaps, so a spot with an offset of 0.7 counts
    // for none of the three.
    left += across < -1.f;
    middle += std::abs(across) < 0.5f;
    right += across > 1.f;
    // The first spot has no predecessor to measure from. The sum therefore covers the stretches
    // between neighbours in the list, without the one from the last spot back to the first.
    if (i) {
      const glm::vec3 prev = manager->allCubes[i - 1]->transform().position();
      const float gap = glm::length(Flat(p - prev));
      EXPECT_LT(gap, 30.f) << "no long empty stretch";
      round += gap;
      // Two side by side: the runner takes one or the other, or neither.
      const glm::vec3 prevRight = Flat(manager->allCubes[i - 1]->transform().right());
      // A pair needs a gap wider than both reaches plus the probe radius on each side, which
      // leaves room to run between them. The second condition asks that almost the whole gap lies
      // across the road: with a gap of 4, more than 3.96 of it, or about 8 degrees off at most.
      if (gap > 2 * (BuffRotate::kRunnerReach + RoleRun::kRoadProbeRadius) &&
          std::abs(glm::dot(Flat(p - prev), glm::normalize(prevRight))) > 0.99f * gap)
        ++pairs;
    }
  }
  EXPECT_GE(left, 5);
  EXPECT_GE(middle, 5);
  EXPECT_GE(right, 5);
  EXPECT_GE(pairs, 4);
  EXPECT_GT(round, 400.f) << "all the way round the loop";
}

TEST_F(PowerUpParkContent, SixPickupsShowWhetherTheyHelp) {
  ASSERT_EQ(manager->allBuffItems.size(), 6u);
  std::set<int> kinds;
  for (const auto& item : manager->allBuffItems) {
    ASSERT_TRUE(item);
    SCOPED_TRACE(item->name());
    EXPECT_FALSE(item->activeSelf()) << "a template, not a pickup";
    auto* rotate = item->GetComponent<BuffRotate>();
    ASSERT_NE(rotate, nullptr);
    kinds.insert(rotate->buttonIndex);
    // bottom and top start far out on the wrong sides, so the first part sets both. A pickup with
    // no visible part keeps them there and fails the height check below.
    float brightest = 0, darkest = 1, bottom = 1e9f, top = -1e9f;
    for (auto* mr : item->GetComponentsInChildren<fe::MeshRenderer>(true)) {
      // The shadow belongs to neither the pickup's brightness nor its height, so it must not enter
      // the extremes.
      if (mr->gameObject().name() == "Shadow") continue;
      const fe::Color c = mr->color;
      // The weights add up to 1, so white gives 1 and black 0, with green counting most.
      const float luma = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
      brightest = std::max(brightest, luma);
      darkest = std::min(darkest, luma);
      // How far the part, as turned, reaches up and down from its centre
      // (exact for a box, a little over for rounder shapes).
      const glm::vec3 half = mr->size * mr->transform().lossyScale() / 2.f;
      const glm::mat3 turn = glm::mat3_cast(mr->transform().rotation());
      // glm stores columns, so turn[i][1] is how far the part's own axis i points up. For a unit
      // cube rolled by 45 degrees that gives 0.71 * 0.5 + 0.71 * 0.5, about 0.71 instead of 0.5.
      const float reach = std::abs(turn[0][1]) * half.x + std::abs(turn[1][1]) * half.y + std::abs(turn[2][1]) * half.z;
      const float y = mr->transform().position().y - item->transform().position().y;
      bottom = std::min(bottom, y - reach);
      top = std::max(top, y + reach);
    }
    // The two limits are not mirror images: a hostile pickup needs every part below 0.35, while a
    // friendly one needs just one part above 0.6.
    if (BuffRotate::Hostile(rotate->buttonIndex))
      EXPECT_LT(brightest, 0.35f) << "a hostile pickup is dark";
    else
      EXPECT_GT(brightest, 0.6f) << "a friendly pickup is bright";
    EXPECT_GT(bottom, 0.3f) << "floats over the road";
    EXPECT_LT(top, 1.75f);
    EXPECT_GT(top - bottom, 0.6f) << "big enough to see from afar";
    EXPECT_TRUE(item->GetComponentsInChildren<fe::Collider>(true).empty()) << "nothing the runner's ground ray can hit";
  }
  // With exactly six templates, a set of six kinds also proves that no kind appears twice.
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(PowerUpParkContent, EveryPickupIsLaidForTheRunner) {
  for (const auto& spot : manager->allCubes) {
    SCOPED_TRACE(spot->name());
    ASSERT_EQ(spot->childCount(), 1u);
    auto* pickup = spot->child(0)->GetComponent<BuffRotate>();
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->gameObject().activeInHierarchy());
    // A pickup set up for the boat courses would use another reach and another target, so the
    // flag, the reach and the target are checked together.
    EXPECT_FALSE(pickup->isS7S8);
    EXPECT_EQ(pickup->activeDis, BuffRotate::kRunnerReach);
    EXPECT_EQ(pickup->targetPlayer.get(), runner);
  }
}

TEST_F(PowerUpParkContent, SixEffectsTravelWithTheRunner) {
  ASSERT_EQ(manager->buffs.size(), 6u);
  fe::SceneObject* effects = tw.Find("FreeRunner/BuffEffects");
  ASSERT_NE(effects, nullptr);
  for (size_t i = 0; i < 6; ++i) {
    fe::SceneObject* effect = manager->buffs[i].get();
    ASSERT_NE(effect, nullptr) << i;
    SCOPED_TRACE(effect->path());
    // The manager shows an effect by its index in this list, so the order is part of the content:
    // Effect3 in place 2 would appear for the wrong power-up.
    EXPECT_EQ(effect->name(), "Effect" + std::to_string(i));
    EXPECT_EQ(effect->parent(), effects) << "under the runner, so it follows";
    EXPECT_FALSE(effect->activeSelf()) << "shown only while its power-up runs";
    // The effects are inactive until used, so the search has to include inactive objects or it
    // would find no parts.
    const auto parts = effect->GetComponentsInChildren<fe::MeshRenderer>(true);
    EXPECT_GE(parts.size(), 3u);
    for (auto* mr : parts)
      EXPECT_LT(glm::length(mr->transform().position() - runner->transform().position()), 4.f)
          << mr->gameObject().name() << " is on or around the runner";
    EXPECT_TRUE(effect->GetComponentsInChildren<fe::Collider>(true).empty());
  }
}

TEST_F(PowerUpParkContent, ThePowerUpPanelAndTheWorkoutScreen) {
  ImageBootUIPage* screen = ImageBootUIPage::current();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->gameObject().name(), "CanvasPowerUp");
  ASSERT_TRUE(screen->buffPlan);
  EXPECT_FALSE(screen->buffPlan->activeSelf()) << "until a power-up runs";
  // The loop holds pointers to the screen's own link fields, so the first check tests the link
  // itself and the second where it leads.
  for (const auto* t : {&screen->textBuffTime, &screen->textBuffName, &screen->textBuffInfo}) {
    ASSERT_TRUE(*t);
    EXPECT_EQ((*t)->gameObject().parent(), screen->buffPlan.get());
  }
  EXPECT_NE(tw.Find("CanvasMain"), nullptr);
  for (const char* b : {"CanvasMain/btLeft", "CanvasMain/btRight"}) EXPECT_NE(tw.Find(b), nullptr) << b;
  EXPECT_FALSE(screen->isInvincible);
}

}  // namespace
