#include <gtest/gtest.h>

#include <optional>

#include "game/training/HeartRateControl.h"

// The steps the mode takes, from one heart rate held for a minute: the size
// of each change, its direction and how often it comes.
TEST(HeartRateControl, StepsTheSpeedBySizeOfTheMissAtMostEveryFifteenSeconds) {
  struct Case {
    const char* why;
    int heartRate;
    double speed;
    std::vector<double> sets;  // the speeds set in the first 31 s
  } cases[] = {
      {"far below: the largest step after 15 s, then again 15 s later", 130, 8.0, {8.5, 9.0}},
      {"just below the band: the smallest step", 146, 8.0, {8.2, 8.4}},
      {"within the band: nothing", 152, 8.0, {}},
      {"far above: down", 170, 10.0, {9.5, 9.0}},
      {"never above the top speed", 120, 15.8, {16.0}},
      {"never below walking pace", 190, 3.3, {3.0}},
  };
  for (const auto& c : cases) {
    HeartRateControl hr(150, 16);
    std::vector<double> sets;
    for (int tick = 0; tick <= 31 * 4; ++tick)
      if (auto v = hr.Advance(tick ? 0.25 : 0, c.heartRate, c.speed)) sets.push_back(*v);
    ASSERT_EQ(sets.size(), c.sets.size()) << c.why;
    for (size_t i = 0; i < sets.size(); ++i) EXPECT_NEAR(sets[i], c.sets[i], 1e-9) << c.why << " #" << i;
  }
}

TEST(HeartRateControl, StopsAfterTenSecondsWithoutAHeartRateAndGoesOnWhenOneComes) {
  HeartRateControl hr(150, 16);
  EXPECT_FALSE(hr.Advance(0, 130, 8).has_value());
  EXPECT_TRUE(hr.Advance(HeartRateControl::kEvery, 130, 8).has_value());
  // Readings come, but without a heart rate (or with the 0 of a lost pulse).
  double t = 0;
  for (; t < 9.5; t += 0.5) EXPECT_FALSE(hr.Advance(0.5, 0, 8)) << t;
  EXPECT_FALSE(hr.lost());
  for (; t < 40; t += 0.5) EXPECT_FALSE(hr.Advance(0.5, std::nullopt, 8)) << t;
  EXPECT_TRUE(hr.lost());
  const auto again = hr.Advance(0.5, 130, 8);
  EXPECT_FALSE(hr.lost());
  ASSERT_TRUE(again.has_value());
  EXPECT_NEAR(*again, 9.0, 1e-9) << "steps on from the speed it set last";
}
