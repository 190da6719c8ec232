#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/course/GhostReplay.h"
#include "game/host/GhostChoice.h"

namespace {

// 0, 4, 8, 10, 10, 13 m at seconds 0 to 5: a steady start, a stop, a step.
GhostReplay Sample() { return GhostReplay({0, 4, 8, 10, 10, 13}); }

TEST(GhostReplay, DistanceIsLinearBetweenSecondsAndHeldBeforeTheStartAndAfterTheEnd) {
  const GhostReplay g = Sample();
  const struct {
    double t, metres;
  } cases[] = {
      {-5, 0},   {0, 0},      {0.25, 1}, {1, 4},     {1.5, 6},   {2.5, 9},
      {3.7, 10}, {4.5, 11.5}, {5, 13},   {5.01, 13}, {3600, 13}, {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(g.DistanceAt(c.t), c.metres, 1e-6) << "t " << c.t;
  EXPECT_DOUBLE_EQ(g.duration(), 5);
  EXPECT_DOUBLE_EQ(g.finalDistance(), 13);
  EXPECT_DOUBLE_EQ(g.SpeedAt(0.5), 4);
  EXPECT_DOUBLE_EQ(g.SpeedAt(3.5), 0) << "standing";
  EXPECT_DOUBLE_EQ(g.SpeedAt(-1), 0) << "before the start";
  EXPECT_DOUBLE_EQ(g.SpeedAt(5), 0) << "after the end";
}

TEST(GhostReplay, TheTimeAtADistanceIsTheFirstMomentItWasCovered) {
  const GhostReplay g = Sample();
  const struct {
    double metres;
    std::optional<double> t;
  } cases[] = {
      {-1, 0.0},
      {0, 0.0},
      {2, 0.5},
      {4, 1.0},
      {9, 2.5},
      {10, 3.0},  // reached at 3 s, then stood until 4 s
      {11.5, 4.5},
      {13, 5.0},
      {13.01, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  for (const auto& c : cases) {
    const auto t = g.TimeAt(c.metres);
    ASSERT_EQ(t.has_value(), c.t.has_value()) << c.metres << " m";
    if (t) {
      EXPECT_NEAR(*t, *c.t, 1e-9) << c.metres << " m";
    }
  }
  EXPECT_FALSE(GhostReplay().TimeAt(0)) << "an empty replay covered nothing";
  EXPECT_DOUBLE_EQ(GhostReplay().DistanceAt(3), 0);
}

TEST(GhostReplay, ADamagedRecordThatRunsBackIsHeldWhereItWas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const GhostReplay g({0, 5, 3, nan, 9, -2, 12});
  for (double t = 0; t < 6; t += 0.25) EXPECT_LE(g.DistanceAt(t), g.DistanceAt(t + 0.25)) << "t " << t;
  EXPECT_DOUBLE_EQ(g.DistanceAt(2), 5);
  EXPECT_DOUBLE_EQ(g.DistanceAt(6), 12);
  EXPECT_NEAR(*g.TimeAt(7), 3.5, 1e-9);
}

TEST(GhostReplay, TheGapReadsMetresAheadOrSecondsBehind) {
  const GhostReplay g({0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40});  // 4 m/s for 10 s
  const struct {
    double metres, seconds;
    const char* text;
  } cases[] = {
      {0, 0, "领先 0m"},      // both on the start line
      {12, 3, "领先 0m"},     // side by side
      {50, 10, "领先 10m"},   // ahead
      {42.6, 10, "领先 3m"},  // whole metres, rounded
      {10, 3, "落后 0.5s"},   // the ghost was at 10 m at 2.5 s
      {30, 10, "落后 2.5s"},  // at 30 m at 7.5 s
      {0, 5, "落后 5.0s"},    // not started yet
      {41, 12, "领先 1m"},    // past a ghost that has stopped at its end
      {38, 12, "落后 2.5s"},  // behind it: it was at 38 m at 9.5 s
  };
  for (const auto& c : cases)
    EXPECT_EQ(GhostGapText(g, c.metres, c.seconds), c.text) << c.metres << " m at " << c.seconds;
}

TEST(GhostChoice, TheHostsSceneInfoWinsThenTheHomeScreensThenTheCommandLines) {
  const struct {
    const char* commandLine;
    const char* home;
    std::optional<std::string> info;
    const char* chosen;
  } cases[] = {
      {"", "", std::nullopt, ""},          // no ghost: the race as ever
      {"best", "", std::nullopt, "best"},  // the command line's for every race
      {"best", "last", std::nullopt, "last"},
      {"best", "last", "12", "12"},  // the host's for this race
      {"best", "", "", ""},          // a host may turn it off
  };
  for (const auto& c : cases) {
    GhostChoice::commandLine = c.commandLine;
    GhostChoice::home = c.home;
    SceneInfo info;
    info.ghost = c.info;
    EXPECT_EQ(GhostChoice::For(info), c.chosen) << c.commandLine << "/" << c.home << "/" << c.info.value_or("-");
  }
  GhostChoice::Reset();
  EXPECT_EQ(GhostChoice::For(SceneInfo{}), "");
}

}  // namespace
