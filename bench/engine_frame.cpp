// One frame of a scene with 1,000 objects, each with one trivial per-frame
// component. Goal: at most 20 ns per component step (per_component).
#include <benchmark/benchmark.h>

#include "engine/core/World.h"

namespace {

class Ticker : public fe::Component {
 public:
  long ticks = 0;
  void Update() override { ++ticks; }
};

void BM_FrameWith1000Updates(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  fe::World world;
  for (int i = 0; i < n; ++i) world.CreateObject("o" + std::to_string(i))->AddComponent<Ticker>();
  world.Step();  // Start steps out of the way
  for (auto _ : state) world.Step();
  // Seconds per component step, printed with an SI prefix (3.2n = 3.2 ns).
  state.counters["per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000Updates)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
