// The power-up screen: its reading labels, goal, controls, and the boat
// course's six power-ups with their icons and timed ends.
#include <gtest/gtest.h>

#include "PowerUpFixture.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/powerup/BoatMoveState.h"
#include "game/powerup/S10BuffManager.h"

namespace fe::test {
namespace {

TEST_F(PowerUpTest, TheFirstFrameShowsItsFixedButtonsAndTheBottomFrame) {
  Load();
  for (int i = 0; i < 12; ++i) {
    // Button0 and Button11 are hidden at the start, which is why the tests that click them switch
    // them on first.
    const bool shown = i == 6 || i == 7 || i == 10;
    EXPECT_EQ(Shown("CanvasPowerUp/Buttons/Button" + std::to_string(i)), shown) << i;
  }
  // The expand icon is linked, so it and the bottom frame show.
  EXPECT_TRUE(Shown("CanvasPowerUp/szk上展开图标TopTitle"));
  EXPECT_TRUE(Shown("CanvasPowerUp/xzk下边框底图"));
}

TEST_F(PowerUpTest, ReadingsFillItsLabelsOnlyInTheEndlessMode) {
  Load();
  StageBean r;
  r.speed = 7;
  r.distance = "1234";
  r.elapsedTime = "3725";
  r.cadence = "88";
  r.resistance = "30";
  r.stepCount = "456";
  r.heartRate = "120";
  r.expendedEnergy = "42";
  Feed(r);
  // The elapsed time arrives in seconds: 3725 is 1 hour, 2 minutes and 5 seconds, shown as
  // 01:02:05. Speed gets one decimal, and the one distance reading fills three labels.
  const std::pair<const char*, const char*> shown[] = {
      {"text1_踏频", "88"},
      {"text2_阻力", "30"},
      {"text3_路程", "路程：1234m"},
      {"topTitle/titleText1_路程", "1234m"},
      {"topTitle/titleText2_步数", "456"},
      {"topTitle/titleText3_速度", "7.0km/h"},
      {"topTitle/titleText4_时间", "01:02:05"},
      {"topTitle/titleText5_里程", "1234m"},
      {"topTitle/titleText6_心率", "120"},
      {"topTitle/titleText7_燃脂", "42卡"},
  };
  for (auto& [path, text] : shown) EXPECT_EQ(Text(std::string("CanvasPowerUp/") + path), text) << path;

  // Switched after a full reading, so the label has an old value to keep: it must still say 1234m
  // when 2000 arrives.
  PlayerData::gameMode = PlayerData::GameMode::OldLoopMode;
  r.distance = "2000";
  Feed(r);
  EXPECT_EQ(Text("CanvasPowerUp/topTitle/titleText1_路程"), "1234m") << "the course mode leaves the screen alone";
}

// The step is taken from the last reading and then held to the range: 95 + 10 gives 100 and 5 - 10
// gives 0. At 100 the add button still sends 100. A reading that is missing or not whole, such as
// 4.5, sends nothing.
TEST_F(PowerUpTest, ResistanceButtonsStepByTenWithinZeroToAHundred) {
  Load();
  struct Case {
    OptText reading;
    const char* button;
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {"95", "btZLAdd阻力", {"setResistance 100"}},
      {"100", "btZLAdd阻力", {"setResistance 100"}},
      {"5", "btZLSub阻力", {"setResistance 0"}},
      {"40", "btZLSub阻力", {"setResistance 30"}},
      {"4.5", "btZLAdd阻力", {}},
      {std::nullopt, "btZLSub阻力", {}},
  };
  for (const auto& c : cases) {
    FeedResistance(c.reading);
    // Cleared between the reading and the click, so only what the click sends is compared.
    tw.host->calls.clear();
    Click(std::string("CanvasPowerUp/") + c.button);
    EXPECT_EQ(tw.host->calls, c.sent) << c.reading.value_or("none") << " " << c.button;
  }
}

TEST_F(PowerUpTest, TheGoalShowsUntilTheNextReading) {
  Load();
  tw.Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":5000})");
  tw.Frames(1);
  EXPECT_TRUE(Shown("CanvasPowerUp/BG_MB"));
  // The goal borrows the label that distance readings use. 5000 metres is shown as 5.0 kilometres
  // until the next reading writes its 12m over it.
  EXPECT_EQ(Text("CanvasPowerUp/text3_路程"), "目标：5.0公里");
  StageBean r;
  r.distance = "12";
  r.elapsedTime = "1";
  Feed(r);
  EXPECT_EQ(Text("CanvasPowerUp/text3_路程"), "路程：12m");
  // A scene message whose endPoint is false takes the goal's panel away.
  tw.Send("ReceiveSceneInfo", R"({"endPoint":false})");
  tw.Frames(1);
  EXPECT_FALSE(Shown("CanvasPowerUp/BG_MB"));
}

// The ice counts from the step reading at its start. From 200, a reading of 210 is exactly ten
// further and keeps the boat at a tenth of its speed; 211 frees it.
TEST_F(PowerUpTest, IceCrawlsUntilMoreThanTenFurtherSteps) {
  Load();
  FeedSteps("200");
  page().SkillIce();
  EXPECT_FLOAT_EQ(boat().multiple(), 0.1f);
  EXPECT_TRUE(page().iconShown(ImageBootUIPage::kIceIcon));
  FeedSteps("210");
  EXPECT_FLOAT_EQ(boat().multiple(), 0.1f) << "ten steps are not enough";
  FeedSteps("211");
  EXPECT_FLOAT_EQ(boat().multiple(), 1.f);
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kIceIcon));

  // A reading that is not a number leaves the ice no starting count.
  FeedSteps("many");
  page().SkillIce();
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kIceIcon)) << "without a step count the ice does nothing";
  EXPECT_FLOAT_EQ(boat().multiple(), 1.f);
}

TEST_F(PowerUpTest, IceThawsAfterTwentySecondsWhenTheStepsStandStill) {
  Load();
  FeedSteps("200");
  page().SkillIce();
  tw.Seconds(19.5);
  // The same 200 is fed after both waits, so the step rule cannot be what thaws the boat. The
  // waits add up to 19.5 and then 20.1 seconds.
  FeedSteps("200");
  EXPECT_FLOAT_EQ(boat().multiple(), 0.1f) << "still frozen before twenty seconds";
  EXPECT_TRUE(page().iconShown(ImageBootUIPage::kIceIcon));
  tw.Seconds(0.6);
  FeedSteps("200");
  EXPECT_FLOAT_EQ(boat().multiple(), 1.f) << "a machine whose steps never move thaws on the clock";
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kIceIcon));
}

// The booster takes 20 off the resistance and the ink adds 20, and each shift is undone after 100
// seconds. Unlike the buttons, the shift is not held at zero: 10 becomes -10.
TEST_F(PowerUpTest, BoosterAndInkShiftTheReadingAndShiftBackAtTheirEnd) {
  Load();
  FeedResistance("10");
  page().SkillLight();
  EXPECT_EQ(tw.host->calls, std::vector<std::string>{"setResistance -10"});
  // Reports the shifted value back as the current reading; the shift at the end then gives -10 +
  // 20 = 10.
  FeedResistance("-10");
  tw.Seconds(99);
  EXPECT_TRUE(page().iconShown(ImageBootUIPage::kBoosterIcon));
  tw.host->calls.clear();
  // Together with the 99 seconds before, this passes the 100-second end.
  tw.Seconds(1.1);
  EXPECT_EQ(tw.host->calls, std::vector<std::string>{"setResistance 10"});
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kBoosterIcon));

  tw.host->calls.clear();
  FeedResistance("50");
  page().SkillHeavy();
  EXPECT_TRUE(page().iconShown(ImageBootUIPage::kInkIcon));
  EXPECT_TRUE(page().iconShown(ImageBootUIPage::kInkIcon2));
  // Same round trip for the ink: 50 + 20 = 70, and 70 - 20 = 50 at its end.
  FeedResistance("70");
  tw.Seconds(100.1);
  EXPECT_EQ(tw.host->calls, (std::vector<std::string>{"setResistance 70", "setResistance 50"}));
}

TEST_F(PowerUpTest, TheShieldWashesOffTheInkAndIsUsedUp) {
  Load();
  FeedResistance("30");
  page().SkillHeavy();
  page().SkillInvincible();
  // Cleared after the ink has sent its shift, so an empty list further down means that no opposite
  // shift followed.
  tw.host->calls.clear();
  tw.Frames(1);
  for (int icon : {ImageBootUIPage::kInkIcon, ImageBootUIPage::kInkIcon2, ImageBootUIPage::kShieldIcon})
    EXPECT_FALSE(page().iconShown(icon)) << icon;
  EXPECT_FALSE(page().isInvincible);
  EXPECT_TRUE(tw.host->calls.empty()) << "the +20 stays";
  // While the ink's time runs, a new shield goes the same way.
  page().SkillInvincible();
  tw.Frames(1);
  EXPECT_FALSE(page().isInvincible);
  // Waits out the ink's 100 seconds, after which a shield has nothing left to wash off.
  tw.Seconds(101);
  page().SkillInvincible();
  tw.Frames(1);
  EXPECT_TRUE(page().isInvincible) << "after the ink, the shield stays up";
}

// The restore runs three seconds after the speed power-up and sets the multiple to 1, even though
// the slow one began later and has run for only about two seconds by then.
TEST_F(PowerUpTest, SpeedThenSlowTheFirstRestoreWins) {
  Load();
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  page().SkillSpeed();
  EXPECT_FLOAT_EQ(boat().multiple(), 1.6f);
  tw.Seconds(1.1);
  EXPECT_NEAR(cam->transform().localPosition().z, -20.f, 1e-3f);
  page().SkillSlow();
  EXPECT_FLOAT_EQ(boat().multiple(), 0.4f);
  // 1.1 + 1.8 is 2.9 seconds since the speed power-up, just short of its restore.
  tw.Seconds(1.8);
  EXPECT_FLOAT_EQ(boat().multiple(), 0.4f);
  tw.Seconds(0.2);  // 3 s after the speed power-up
  EXPECT_FLOAT_EQ(boat().multiple(), 1.f);
  // Leaves time for the camera to glide from z -20 back to its place at (0, 0, -11), which starts
  // with the restore.
  tw.Seconds(0.6);
  EXPECT_NEAR(glm::length(cam->transform().localPosition() - glm::vec3(0, 0, -11)), 0.f, 1e-3f);
}

TEST_F(PowerUpTest, ButtonsZeroToFiveClearTheIconsFirst) {
  Load();
  FeedResistance("30");
  page().SkillLight();
  page().SkillInvincible();
  tw.host->calls.clear();
  tw.Find("CanvasPowerUp/Buttons/Button0")->SetActive(true);  // the scene shows the buttons it wants
  // Button0 clears the icons and then starts the speed power-up, hence the multiple of 1.6 below.
  Click("CanvasPowerUp/Buttons/Button0");
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kBoosterIcon));
  EXPECT_FALSE(page().iconShown(ImageBootUIPage::kShieldIcon));
  EXPECT_FLOAT_EQ(boat().multiple(), 1.6f);
  // Runs past the booster's 100 seconds, so its end would have sent a shift by now.
  tw.Seconds(101);
  EXPECT_TRUE(tw.host->calls.empty()) << "a booster whose icon was cleared ends without shifting back";
}

// The first click sends "off" and shows the Close object, so the mode counts as on when the screen
// loads.
TEST_F(PowerUpTest, TheIndulgeToggleSendsOffThenOn) {
  Load();
  Click("CanvasPowerUp/buttonCLMS");
  EXPECT_TRUE(Shown("CanvasPowerUp/cLMSClose"));
  EXPECT_FALSE(Shown("CanvasPowerUp/cLMSOpen"));
  Click("CanvasPowerUp/buttonCLMS");
  EXPECT_TRUE(Shown("CanvasPowerUp/cLMSOpen"));
  EXPECT_EQ(tw.host->calls, (std::vector<std::string>{"setIndulgeModel off", "setIndulgeModel on"}));
}

TEST_F(PowerUpTest, TheTopBarOpensAndCloses) {
  Load();
  Click("CanvasPowerUp/topTitleClose");
  EXPECT_FALSE(Shown("CanvasPowerUp/topTitle"));
  EXPECT_TRUE(Shown("CanvasPowerUp/topTitleOpen"));
  Click("CanvasPowerUp/topTitleOpen");
  EXPECT_TRUE(Shown("CanvasPowerUp/topTitle"));
  EXPECT_FALSE(Shown("CanvasPowerUp/topTitleOpen"));
}

// One button does both jobs: the first click sets the speed to 0 and swaps the moving boat object
// for the still one, and the next brings back speed 10 and the moving object.
TEST_F(PowerUpTest, TheBoatButtonStopsAndStartsTheBoat) {
  Load();
  tw.Find("CanvasPowerUp/Buttons/Button11")->SetActive(true);
  Click("CanvasPowerUp/Buttons/Button11");
  EXPECT_FLOAT_EQ(boat().speed(), 0.f);
  EXPECT_TRUE(Shown("PlayerBoat/boat停止"));
  EXPECT_FALSE(Shown("PlayerBoat/boat运动"));
  Click("CanvasPowerUp/Buttons/Button11");
  EXPECT_FLOAT_EQ(boat().speed(), 10.f);
  EXPECT_FALSE(Shown("PlayerBoat/boat停止"));
  EXPECT_TRUE(Shown("PlayerBoat/boat运动"));
}

TEST_F(PowerUpTest, ThePanelCountsTheRunningPowerUpsWholeSeconds) {
  Load(PowerUpScene("S10_Panel", R"(,{"name":"BuffManager","components":[{"type":"S10BuffManager"}]})"));
  S10BuffManager& manager = *S10BuffManager::instance;
  // One frame passes before the label is read, leaving a little over 59.6 seconds. The expected
  // 59s shows that the fraction is dropped, not rounded.
  manager.buffTime = Time::time() + 59.7f;
  tw.Frames(1);
  EXPECT_TRUE(Shown("CanvasPowerUp/buffPlan"));
  EXPECT_EQ(Text("CanvasPowerUp/buffPlan/textBuffTime"), "59s");
  // The extra sixtieth makes up for the frame that passes next, so about 0.4 seconds remain when
  // the text is written.
  manager.buffTime = Time::time() + 0.4f + 1.f / 60;
  tw.Frames(1);
  EXPECT_EQ(Text("CanvasPowerUp/buffPlan/textBuffTime"), "0s");
  // The end time is well past here, yet the panel is neither hidden nor rewritten.
  tw.Seconds(2);
  EXPECT_EQ(Text("CanvasPowerUp/buffPlan/textBuffTime"), "0s") << "the panel keeps its last text";
  EXPECT_TRUE(Shown("CanvasPowerUp/buffPlan"));
}

}  // namespace
}  // namespace fe::test

namespace fe::test {
namespace {

// 速度's restore, three seconds on, belongs to the power-up screen: a scene
// loaded before then takes the call with it. Run late, it would reach the
// freed screen and glide the new scene's camera home.
class PowerUpLifetimeTest : public GameTest {};

TEST_F(PowerUpLifetimeTest, SpeedsRestoreGoesWithItsSceneOnS7) {
  TestWorld tw;
  // Attached before the scene is loaded.
  AttachGameState(tw.world);
  ASSERT_TRUE(tw.Load("S7_BoatOld"));
  tw.Frames(1);
  SceneObject* speed = tw.Find("CanvasPowerUp/Buttons/Button0");
  ASSERT_NE(speed, nullptr);
  // Confirms that Button0 is the speed button in this scene, since the rest of the test depends on
  // its restore being pending.
  ASSERT_EQ(speed->Find("Text")->GetComponent<Text>()->text, "速度");
  // The power-up buttons start folded into one.
  ASSERT_TRUE(tw.Find("CanvasPowerUp/PowerUpsOpen")->GetComponent<Button>()->Click());
  ASSERT_TRUE(speed->GetComponent<Button>()->Click());
  tw.Seconds(1);
  // Loaded one second into the three, while the restore is still waiting. The camera stands at (3,
  // 4, 5), away from the old screen's home position, so a stray glide would move it visibly.
  ASSERT_TRUE(tw.LoadJson(R"({"name":"After","objects":[
    {"name":"Main Camera","tag":"MainCamera","position":[3,4,5],"components":[{"type":"Camera"}]}]})"));
  // Five seconds after the click in all, well beyond the moment the restore was due.
  tw.Seconds(4);
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_EQ(Camera::main()->transform().localPosition(), glm::vec3(3, 4, 5));
}

}  // namespace
}  // namespace fe::test
