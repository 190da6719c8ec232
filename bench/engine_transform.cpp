// A transform's local matrix, built entry by entry against the three 4x4
// products it replaces (the same bits), over a spread of placements so
// neither is timed on one value the compiler could carry between calls.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/TransformMatrix.h"

namespace {

struct Placement {
  glm::vec3 p;
  glm::quat q;
  glm::vec3 s;
};

std::vector<Placement> Placements() {
  std::vector<Placement> v;
  for (int i = 0; i < 256; ++i) {
    const float f = static_cast<float>(i);
    // Limbs swing about one axis, runners turn about y: many zero entries.
    const glm::vec3 euler = i % 3 == 0   ? glm::vec3(f * 7, 0, 0)
                            : i % 3 == 1 ? glm::vec3(0, f * 11, 0)
                                         : glm::vec3(f, f * 3, f * 5);
    v.push_back({{f * 0.25f, 1 - f * 0.01f, -f}, fe::EulerToQuat(euler), {1, i % 5 == 0 ? -1.f : 1.f, 1}});
  }
  return v;
}

template <class Compose>
void Run(benchmark::State& state, Compose compose) {
  const std::vector<Placement> placements = Placements();
  size_t i = 0;
  for (auto _ : state) {
    const Placement& c = placements[i++ & 255];
    benchmark::DoNotOptimize(compose(c.p, c.q, c.s));
  }
}

void BM_ComposeTRS(benchmark::State& state) { Run(state, fe::ComposeTRS); }
BENCHMARK(BM_ComposeTRS);

void BM_ComposeByProducts(benchmark::State& state) {
  Run(state, [](const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
    return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), s);
  });
}
BENCHMARK(BM_ComposeByProducts);

}  // namespace

BENCHMARK_MAIN();
