/*
 * Pins how host text is read as an integer or as a string, and how the shared PlayerData state
 * starts, changes and is reset. The integer and text checks are plain calls with no game world.
 * The rest use a fixture that can load an empty scene by name, because InitGameMode decides from
 * the active scene. PlayerData is static, so InitialValues, which sets nothing itself, holds only
 * if that state is fresh when the test starts.
 */
#include <gtest/gtest.h>

#include "game/GameTest.h"
#include "game/host/PlayerData.h"
#include "game/host/Records.h"
#include "support/TestWorld.h"

namespace {

TEST(ParseInt, DecimalIntegersAsTheReadersParseThem) {
  struct Case {
    OptText text;
    std::optional<int> want;
  };
  // White space is allowed around the number but not inside it, so " 42 " gives 42 while "5 5" and
  // "- 5" give nothing. Range is judged by value and not by length: a long run of zeros ending in
  // 12 is still 12, but 2147483648, one past the largest int, is absent.
  const Case cases[] = {
      {"0", 0},
      {"3725", 3725},
      {"+5", 5},
      {"-5", -5},
      {" 42 ", 42},
      {"\t\r\n7\n", 7},
      {"007", 7},
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"00000000000000000000000012", 12},
      {std::nullopt, std::nullopt},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"- 5", std::nullopt},
      {"+-5", std::nullopt},
      {"5 5", std::nullopt},
      {"5.0", std::nullopt},
      {"1e3", std::nullopt},
      {"0x10", std::nullopt},
      {"12a", std::nullopt},
      {"\xef\xbc\x91", std::nullopt},  // a full-width digit
      {std::string("1\0", 2), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt(c.text), c.want) << (c.text ? "\"" + *c.text + "\"" : "absent");
}

TEST(TextOf, AbsentReadsAsEmpty) {
  EXPECT_EQ(TextOf(std::nullopt), "");
  EXPECT_EQ(TextOf(OptText("x")), "x");
}

class PlayerDataTest : public fe::test::GameTest {
 protected:
  fe::test::TestWorld tw;

  // The name is pasted into the JSON unescaped, so it must not hold a quote or a backslash.
  void EnterScene(const std::string& name) { tw.LoadJson(R"({"name":")" + name + R"(","objects":[]})"); }
};

TEST_F(PlayerDataTest, InitialValues) {
  ASSERT_TRUE(PlayerData::userData && PlayerData::stageBean && PlayerData::controlData && PlayerData::sceneInfo);
  const std::string name = TextOf(PlayerData::userData->userName);
  EXPECT_EQ(name.size(), 6u) << "two Chinese characters in UTF-8";
  EXPECT_EQ(PlayerData::userData->sex, "1");
  EXPECT_EQ(PlayerData::userData->machineTypeIndex, "1");
  EXPECT_FALSE(PlayerData::stageBean->distance);
  EXPECT_EQ(PlayerData::stageBean->speed, 0.f);
  EXPECT_FALSE(PlayerData::controlData->command);
  EXPECT_FALSE(PlayerData::sceneInfo->endPoint);
  EXPECT_EQ(PlayerData::sceneInfo->pointDistance, 0);
  EXPECT_EQ(PlayerData::gameMode, PlayerData::GameMode::OldLoopMode);
  EXPECT_FALSE(PlayerData::isIndulgeModel);
  EXPECT_TRUE(PlayerData::allRobotRun.empty());
  EXPECT_TRUE(PlayerData::backToMainApp.empty());
}

TEST_F(PlayerDataTest, InitGameModeByNameMarker) {
  struct Case {
    const char* scene;
    bool endless;
  };
  // The marker is case-sensitive and may stand inside the name: xS9 counts, s10_lower does not.
  // S1_OlympicStadium guards against taking a bare S1 for S10 to S13.
  const Case cases[] = {
      {"S1_OlympicStadium", false},
      {"S10_anything", true},
      {"S7_BoatOld", true},
      {"S8_Boat", true},
      {"xS9", true},
      {"S11", true},
      {"S12", true},
      {"S13_Run", true},
      {"s10_lower", false},
      {"S6_Forest", false},
      {"Loading", false},
  };
  for (const auto& c : cases) {
    // Needed for each row, because InitGameMode leaves an endless mode in place: s10_lower, right
    // after S13_Run, would otherwise still read as endless.
    PlayerData::gameMode = PlayerData::GameMode::OldLoopMode;
    EnterScene(c.scene);
    PlayerData::InitGameMode();
    EXPECT_EQ(PlayerData::gameMode == PlayerData::GameMode::InfiniteLoopMode, c.endless) << c.scene;
  }
}

TEST_F(PlayerDataTest, InitGameModeNeverResetsTheEndlessMode) {
  EnterScene("S10_Power");
  PlayerData::InitGameMode();
  EnterScene("S1_OlympicStadium");
  PlayerData::InitGameMode();
  EXPECT_EQ(PlayerData::gameMode, PlayerData::GameMode::InfiniteLoopMode);
}

TEST_F(PlayerDataTest, ResetRestoresProcessStart) {
  // Each value is moved off its default first, so the checks after Reset cannot pass on untouched
  // state.
  PlayerData::allRobotRun += [](bool) {};
  PlayerData::backToMainApp += [] {};
  PlayerData::userData->userName = "x";
  PlayerData::stageBean->speed = 3;
  PlayerData::gameMode = PlayerData::GameMode::InfiniteLoopMode;
  PlayerData::isIndulgeModel = true;
  PlayerData::Reset();
  EXPECT_TRUE(PlayerData::allRobotRun.empty());
  EXPECT_TRUE(PlayerData::backToMainApp.empty());
  EXPECT_NE(PlayerData::userData->userName, "x");
  EXPECT_EQ(PlayerData::stageBean->speed, 0.f);
  EXPECT_EQ(PlayerData::gameMode, PlayerData::GameMode::OldLoopMode);
  EXPECT_FALSE(PlayerData::isIndulgeModel);
}

}  // namespace
