#pragma once
#include <cstdint>

namespace fe {

// One engine generator (xoshiro256**). Our own range mapping, not
// std::*_distribution, so a seed gives the same draws on every standard library.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);

  uint64_t Next();
  // [min, max): the upper bound is excluded; max <= min gives min.
  int Range(int min, int max);
  // [min, max]: both ends included.
  float Range(float min, float max);
  // Uniform in [0, 1].
  float Value();

  // The current World's generator (seeded from WorldOptions::seed, which
  // the command line sets); a fallback when no World exists.
  static Random& Engine();

 private:
  uint64_t s_[4];
};

}  // namespace fe
