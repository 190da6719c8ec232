// The engine's generator: its own arithmetic, so a seed gives the same draws
// with every standard library; integer ranges exclude the top, float ranges
// include both ends.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

TEST(Random, SameSeedSameDrawsEverywhere) {
  // Values of xoshiro256** seeded through splitmix64, worked out apart from
  // this code: a standard library's distributions would not give them.
  Random r(42);
  EXPECT_EQ(r.Next(), 0x15780b2e0c2ec716ull);
  EXPECT_EQ(r.Next(), 0x6104d9866d113a7eull);
  EXPECT_EQ(r.Next(), 0xae17533239e499a1ull);
  Random d(2024);
  std::vector<int> draws;
  for (int i = 0; i < 10; ++i) draws.push_back(d.Range(0, 100));
  EXPECT_EQ(draws, (std::vector<int>{18, 93, 41, 11, 63, 97, 12, 56, 65, 24}));
  Random a(7), b(7), c(8);
  EXPECT_EQ(a.Next(), b.Next());
  EXPECT_NE(a.Next(), c.Next());
}

TEST(Random, IntegerRangesExcludeTheTop) {
  Random r(1);
  struct Case {
    int min, max;
  };
  for (const Case& k : {Case{0, 2}, Case{-3, 3}, Case{5, 6}, Case{0, 7}}) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(k.min, k.max);
      ASSERT_GE(v, k.min);
      ASSERT_LT(v, k.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), k.max - k.min) << "every value below the top comes up";
  }
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(4, 1), 4);
  const int big = r.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  EXPECT_LT(big, std::numeric_limits<int>::max());
}

TEST(Random, FloatRangesIncludeBothEnds) {
  Random r(3);
  float lo = 10, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    const float v = r.Range(5.f, 10.f);
    ASSERT_GE(v, 5.f);
    ASSERT_LE(v, 10.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 5.01f);
  EXPECT_GT(hi, 9.99f);
  EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  for (int i = 0; i < 100; ++i) {
    const float v = r.Range(1.f, -1.f);  // reversed ends
    ASSERT_GE(v, -1.f);
    ASSERT_LE(v, 1.f);
  }
}

TEST(Random, EngineGeneratorIsTheWorldsSeededOne) {
  WorldOptions o;
  o.seed = 99;
  test::TestWorld first(o);
  const uint64_t a = Random::Engine().Next();
  EXPECT_EQ(&Random::Engine(), &first.world.random());
  test::TestWorld second(o);
  EXPECT_EQ(Random::Engine().Next(), a) << "a new world with the same seed draws the same";
}

}  // namespace
}  // namespace fe
