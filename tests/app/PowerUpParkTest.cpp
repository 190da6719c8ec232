// The runner's power-up course end to end, headless, through the line
// protocol: running straight from the start the runner takes the pickup
// ahead, the host is asked for that power-up's resistance, its effect shows
// on the runner and the power-up panel names it and counts it down; held
// straight, it takes the pickups on its line and none of those beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SceneRig.h"
#include "game/powerup/BuffRotate.h"
#include "game/powerup/S10BuffManager.h"

namespace {

// By the runner course's buttonIndex: the level a power-up asks for, the
// effect it shows (its index in the manager's buffs), its panel name, its
// seconds.
struct PowerUp {
  const char* level;
  int effect;
  const char* name;
  int seconds;
};
const PowerUp kPowerUps[] = {{"10", 1, "助力器:", 90}, {"40", 2, "减速带:", 60}, {"20", 0, "加速带:", 60},
                             {"50", 3, "龙卷风:", 30}, {"0", 4, "防护罩:", 60},  {"100", 5, "干扰墨汁:", 3}};

constexpr float kRunnerUnitsPerSecond = 10 * 0.5f;  // at 10 km/h
const char* kUser = R"(ReceiveUserInfo {"userName":"小明","sex":"1","machineTypeIndex":"1"})";
const char* kReading = R"(ReceiveData {"speed":10,"resistance":"30","distance":"0","elapsedTime":"1"})";

struct PowerUpParkRig : apptest::SceneRig {
  PowerUpParkRig() : SceneRig("S10_PowerUpPark") {}
  fe::SceneObject* runner() { return Find("FreeRunner"); }
  // The kind of the pickup standing on a spot (-1 when there is none).
  int KindAt(const fe::SceneObject* spot) {
    if (!spot || spot->childCount() == 0) return -1;
    const auto* pickup = spot->child(0)->GetComponent<BuffRotate>();
    return pickup ? pickup->buttonIndex : -1;
  }
  std::vector<std::string> Levels() {
    std::vector<std::string> levels;
    for (const auto& l : TakeHostLines())
      if (l.rfind("host setResistance ", 0) == 0) levels.push_back(l.substr(19));
    return levels;
  }
  std::string Answer(const std::string& line) {
    out.lines.clear();
    Lines(line + "\n");
    return out.lines.empty() ? "<nothing>" : out.lines.back();
  }
};

// Here the user steers into pickups or round them, so the screen's hints
// say which to take and which to avoid (the boat's say neither).
TEST(PowerUpPark, ItsHintsSpeakOfSteering) {
  PowerUpParkRig rig;
  std::string hints;
  for (const char* hint : {"CanvasPowerUp/Buttons/Button6/Text", "CanvasPowerUp/Buttons/Button7/Text"})
    hints += rig.Find(hint)->GetComponent<fe::Text>()->text;
  EXPECT_NE(hints.find("收集"), std::string::npos) << hints;
  EXPECT_NE(hints.find("避开"), std::string::npos) << hints;
}

TEST(PowerUpPark, RunningStraightTheRunnerTakesThePickupAheadAndThePanelCountsItDown) {
  PowerUpParkRig rig;
  rig.Lines(std::string(kUser) + "\n" + kReading + "\n@frames 1\n");
  const fe::SceneObject* first = S10BuffManager::instance->allCubes.at(0).get();
  const int kind = rig.KindAt(first);
  ASSERT_GE(kind, 0) << "a pickup on the first spot";
  ASSERT_LT(kind, 6);
  const PowerUp& expected = kPowerUps[kind];
  SCOPED_TRACE(expected.name);
  const glm::vec3 from = rig.runner()->transform().position();
  rig.TakeHostLines();
  // Frame by frame, for no longer than covering the 20 units takes.
  const int limit = static_cast<int>(std::ceil(20 / kRunnerUnitsPerSecond * rig.session.fps()));
  int frames = 0;
  std::vector<std::string> levels;
  while (levels.empty() && frames < limit) {
    rig.Lines("@frames 1\n");
    ++frames;
    levels = rig.Levels();
  }
  ASSERT_EQ(levels, std::vector<std::string>{expected.level}) << "after " << frames << " frames";
  const float covered = glm::length(rig.runner()->transform().position() - from);
  EXPECT_NEAR(covered, 20 - BuffRotate::kRunnerReach, 0.2f) << "taken as the runner came within reach";
  EXPECT_EQ(first->childCount(), 0u) << "the pickup is gone";
  rig.Lines("@frames 1\n");
  const std::string effect = "FreeRunner/BuffEffects/Effect" + std::to_string(expected.effect);
  EXPECT_EQ(rig.Answer("@active " + effect), "active " + effect + " true");
  EXPECT_EQ(rig.Answer("@active CanvasPowerUp/buffPlan"), "active CanvasPowerUp/buffPlan true");
  EXPECT_EQ(rig.Answer("@text CanvasPowerUp/buffPlan/textBuffName"),
            std::string("text CanvasPowerUp/buffPlan/textBuffName ") + expected.name);
  const std::string time = "text CanvasPowerUp/buffPlan/textBuffTime ";
  EXPECT_EQ(rig.Answer("@text CanvasPowerUp/buffPlan/textBuffTime"), time + std::to_string(expected.seconds - 1) + "s")
      << "whole seconds left, a frame after the start";
  rig.Lines("@seconds 2\n");
  EXPECT_EQ(rig.Answer("@text CanvasPowerUp/buffPlan/textBuffTime"), time + std::to_string(expected.seconds - 3) + "s")
      << "counting down";
}

TEST(PowerUpPark, HeldStraightItTakesThePickupsOnItsLineAndNoneBesideIt) {
  PowerUpParkRig rig;
  rig.Lines(std::string(kUser) + "\n" + kReading + "\n@frames 1\n");
  const glm::vec3 from = rig.runner()->transform().position();
  const glm::vec3 ahead = rig.runner()->transform().forward();
  constexpr float kRun = 130;  // the rest of the straight
  // What lies on the way, from the scene: within reach of the runner's line
  // or beside it.
  std::vector<int> onLine;
  int beside = 0;
  for (const auto& spot : S10BuffManager::instance->allCubes) {
    const glm::vec3 rel = spot->transform().position() - from;
    const float along = glm::dot(rel, ahead), aside = glm::length(rel - ahead * along);
    if (along < 0 || along > kRun) continue;
    if (aside < BuffRotate::kRunnerReach)
      onLine.push_back(rig.KindAt(spot.get()));
    else if (aside < 3.5f)
      ++beside;
  }
  ASSERT_GE(onLine.size(), 2u);
  ASSERT_GE(beside, 4) << "some to steer to";
  rig.TakeHostLines();
  rig.Lines("@seconds " + std::to_string(kRun / kRunnerUnitsPerSecond) + "\n");
  std::vector<std::string> levels = rig.Levels();
  // The ink's three seconds end with the base level; the others outlast the run.
  std::erase(levels, std::string(S10BuffManager::kBaseResistance));
  // A shield taken on the way absorbs the next hostile pickup instead.
  std::vector<std::string> expected;
  bool shield = false;
  for (int kind : onLine) {
    if (shield && BuffRotate::Hostile(kind)) {
      shield = false;
      continue;
    }
    expected.push_back(kPowerUps[kind].level);
    shield = shield || kind == 4;
  }
  EXPECT_EQ(levels, expected);
  EXPECT_NEAR(glm::dot(rig.runner()->transform().position() - from, ahead), kRun, 0.5f) << "still on the straight";
}

}  // namespace

namespace {

// The power-up table's cases as a tool or test drives them, by host lines.
TEST(PowerUpPark, HostLinesRunThePowerUpsOneAtATime) {
  struct Case {
    const char* what;
    std::string lines;
    std::vector<std::string> levels;
  };
  const Case cases[] = {
      {"two in a row: the first end never runs, 30 once after the second",
       "BuffManager:SkillLight\n@seconds 10\nBuffManager:SkillSpeed\n@seconds 100\n",
       {"10", "20", "30"}},
      {"the ink holds 100 for 3 s", "BuffManager:SkillHeavy\n@seconds 2.9\n", {"100"}},
      {"then 30", "BuffManager:SkillHeavy\n@seconds 3.1\n", {"100", "30"}},
      {"a lower level at 45, not 45 plus anything",
       R"(ReceiveData {"speed":0,"resistance":"45","distance":"0","elapsedTime":"2"})"
       "\n@frames 1\nBuffManager:SkillSlow\n@frames 1\n",
       {"40"}},
      {"shield, speed, then a hostile pickup absorbed",
       "BuffManager:SkillInvincible\n@frames 1\nBuffManager:SkillSpeed\n@seconds "
       "5\nBuffManager:UseInvincible\n@seconds 100\n",
       {"0", "20", "30"}},
  };
  // Standing at the start, so no pickup is taken meanwhile.
  const std::string standing = R"(ReceiveData {"speed":0,"resistance":"30","distance":"0","elapsedTime":"1"})";
  for (const auto& c : cases) {
    PowerUpParkRig rig;
    rig.Lines(standing + "\n@frames 1\n");
    rig.TakeHostLines();
    rig.Lines(c.lines);
    EXPECT_EQ(rig.Levels(), c.levels) << c.what;
  }
}

TEST(PowerUpPark, WithoutAResistanceReadingOnlyTheShieldAndTheEndsSendALevel) {
  PowerUpParkRig rig;
  // A reading without a resistance, standing still.
  rig.Lines(R"(ReceiveData {"speed":0,"distance":"0","elapsedTime":"1"})"
            "\n@frames 1\nBuffManager:SkillLight\n@seconds 91\nBuffManager:SkillInvincible\n@frames 1\n");
  EXPECT_EQ(rig.Levels(), (std::vector<std::string>{"30", "0"}));
}

}  // namespace
