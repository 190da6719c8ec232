// One headless frame of each course mid-race: eight runners on their carts
// with ground snapping, animated models and foot colliders, the footprint
// triggers, the workout screen, the camera tweens, a full reading a second
// (the free park: its walking runner, its road test and chase camera).
// Goal: at most 10 µs median per frame on every course.
#include <benchmark/benchmark.h>

#include "bench/MidRace.h"

namespace {

void BM_CourseFrameMidRace(benchmark::State& state, const char* scene) {
  fe::World world;
  bench::MidRace race(world);
  if (!race.Begin(scene, state)) return;
  for (auto _ : state) race.Frame(state);
  race.Verify(state);
}

[[maybe_unused]] const bool registered = [] {
  auto add = [](const char* scene) {
    benchmark::RegisterBenchmark(("BM_CourseFrameMidRace/" + std::string(scene)).c_str(), BM_CourseFrameMidRace, scene)
        ->Unit(benchmark::kMicrosecond)
        ->Repetitions(5)
        ->ComputeStatistics("min", bench::Min)
        ->ComputeStatistics("max", bench::Max)
        ->ReportAggregatesOnly(true);
  };
  for (const char* scene : bench::kRaceCourses) add(scene);
  add(bench::kFreePark);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
