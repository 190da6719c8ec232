/*
 * Checks how a pace text becomes seconds per kilometre, and how the user's training thresholds are
 * taken from the host's JSON. The settings are static, so the calls in the second test build on
 * one another and their order matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameTest.h"
#include "game/training/TrainingSettings.h"

TEST(ParsePace, ReadsMinutesAndSecondsAKilometreWithinItsBounds) {
  const struct {
    const char* text;
    // An empty optional means the text is refused. Both bounds are included, 2:00 as 120 and 20:00
    // as 1200, a bare number is read as seconds, and the seconds after a colon need two digits
    // below 60.
    std::optional<double> seconds;
  } cases[] = {{"5:00", 300}, {"4:35", 275}, {"2:00", 120}, {"20:00", 1200}, {"330", 330},  {"1:59", {}}, {"20:01", {}},
               {"5:7", {}},   {"5:60", {}},  {"-5:00", {}}, {":30", {}},     {"5:00 ", {}}, {"", {}},     {"abc", {}}};
  for (const auto& c : cases) EXPECT_EQ(ParsePace(c.text), c.seconds) << c.text;
}

namespace {
std::vector<std::string> logged;
void Keep(const std::string& l) { logged.push_back(l); }
}  // namespace

using TrainingSettingsTest = fe::test::GameTest;

TEST_F(TrainingSettingsTest, TakesTheUsersThresholdsFromNumbersOrTextsAndKeepsThemOnBadOnes) {
  logged.clear();
  TrainingSettings::TakeUserInfo(R"({"userName":"a","ftp":250,"thresholdPace":"4:30","hrTarget":"150"})", Keep);
  EXPECT_EQ(TrainingSettings::ftp, 250);
  EXPECT_EQ(TrainingSettings::thresholdPace, 270);
  EXPECT_EQ(TrainingSettings::hrTarget, 150);
  // Seconds per kilometre become km/h: 3600 / 270 is about 13.33.
  EXPECT_NEAR(TrainingSettings::ThresholdSpeed(), 3600.0 / 270, 1e-9);
  EXPECT_TRUE(logged.empty());

  // Each member is refused for its own reason: a word, a pace below the 120 s minimum, and a
  // fraction. Each logs one line, hence three.
  TrainingSettings::TakeUserInfo(R"({"ftp":"lots","thresholdPace":90,"hrTarget":150.5})", Keep);
  EXPECT_EQ(TrainingSettings::ftp, 250);
  EXPECT_EQ(TrainingSettings::thresholdPace, 270);
  EXPECT_EQ(TrainingSettings::hrTarget, 150);
  EXPECT_EQ(logged.size(), 3u);

  TrainingSettings::TakeUserInfo(R"({"thresholdPace":300,"hrTarget":0})", Keep);
  EXPECT_EQ(TrainingSettings::thresholdPace, 300);
  EXPECT_FALSE(TrainingSettings::hrTarget) << "0 turns the mode off";
  TrainingSettings::TakeUserInfo(R"({"userName":"b"})", Keep);
  EXPECT_EQ(TrainingSettings::ftp, 250) << "absent members leave the settings";
}
