/*
 * Checks how a quality word is parsed and how TierGovernor picks a render tier from frame times.
 * Tests feed it frames of a chosen length and look at the tier afterwards. Lengths and counts
 * mostly come from the governor's own constants, so they follow when those are tuned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/RenderQuality.h"

namespace {

using fe::RenderQuality;
using fe::RenderTier;
using fe::TierGovernor;

TEST(RenderQuality, ParsesTheThreeWordsOnly) {
  EXPECT_EQ(fe::ParseRenderQuality("low"), RenderQuality::Low);
  EXPECT_EQ(fe::ParseRenderQuality("high"), RenderQuality::High);
  EXPECT_EQ(fe::ParseRenderQuality("auto"), RenderQuality::Auto);
  // The match is exact: case and a trailing space both count, and an empty word gives no value
  // either.
  for (const char* bad : {"", "High", "medium", "low "}) EXPECT_FALSE(fe::ParseRenderQuality(bad)) << bad;
}

// Feeds `frames` frames of `ms` each; the frame (counted from 1) whose count
// changed the tier, or 0.
int Feed(TierGovernor& g, int frames, double ms) {
  // Stops at the change, so the rest of the frames are not fed.
  for (int i = 1; i <= frames; ++i)
    if (g.Frame(ms)) return i;
  return 0;
}

TEST(TierGovernor, AutoDropsTheHighTierOnlyAfterTwoSlowRunsInARow) {
  const int settle = TierGovernor::kSettleFrames, run = TierGovernor::kRunFrames;
  const double slow = TierGovernor::kOverBudgetMs + 5, quick = TierGovernor::kBudgetMs - 4;
  struct Case {
    const char* what;
    std::vector<std::pair<int, double>> frames;  // runs of (count, ms)
    RenderTier tier;
  };
  // Runs are counted from the end of the settling frames, so each list starts with those to line
  // its groups up with whole runs. In the percentile case the 5 frames of 200 ms must fit in the
  // slowest 5% of a run. The 16.9 ms lies just above the 16.7 ms period of a 60 Hz display.
  const Case cases[] = {
      {"quick frames keep the high tier", {{settle + 10 * run, quick}}, RenderTier::High},
      {"slow frames drop it", {{settle + 2 * run, slow}}, RenderTier::Low},
      {"the settling frames do not count", {{settle, 500}, {2 * run - 1, quick}, {1, 500}}, RenderTier::High},
      {"one slow run between quick ones does not",
       {{settle + run, quick}, {run, slow}, {run, quick}, {run, slow}, {run, quick}},
       RenderTier::High},
      {"a few slow frames in a run stay under the 95th percentile",
       {{settle, quick}, {run - 5, quick}, {5, 200}, {run - 5, quick}, {5, 200}},
       RenderTier::High},
      {"a vsync'd display's whole periods are within budget", {{settle + 4 * run, 16.9}}, RenderTier::High},
  };
  for (const Case& c : cases) {
    TierGovernor g(RenderQuality::Auto);
    for (auto [count, ms] : c.frames) Feed(g, count, ms);
    EXPECT_EQ(g.tier(), c.tier) << c.what;
  }
}

TEST(TierGovernor, TheDropComesAtTheEndOfTheSecondSlowRunAndIsForGood) {
  TierGovernor g(RenderQuality::Auto);
  const double slow = TierGovernor::kOverBudgetMs + 5;
  // Three slow runs are on offer, but the change must come on the last frame of the second.
  EXPECT_EQ(Feed(g, TierGovernor::kSettleFrames + 3 * TierGovernor::kRunFrames, slow),
            TierGovernor::kSettleFrames + 2 * TierGovernor::kRunFrames);
  EXPECT_DOUBLE_EQ(g.lastP95(), slow);
  // Ten runs of 1 ms frames do not bring the high tier back.
  EXPECT_EQ(Feed(g, 10 * TierGovernor::kRunFrames, 1), 0);
  EXPECT_EQ(g.tier(), RenderTier::Low);
}

TEST(TierGovernor, AnAskedTierNeverChanges) {
  for (RenderQuality q : {RenderQuality::Low, RenderQuality::High}) {
    TierGovernor g(q);
    const RenderTier asked = q == RenderQuality::Low ? RenderTier::Low : RenderTier::High;
    EXPECT_EQ(g.tier(), asked);
    EXPECT_EQ(Feed(g, 100 * TierGovernor::kRunFrames, 1000), 0);
    EXPECT_EQ(g.tier(), asked);
  }
}

}  // namespace
