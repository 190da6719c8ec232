// One headless frame of each endless scene under way: the boat courses at
// 12 km/h (tiles laid and retired, look-at tweens, spinning pickups, the
// power-up screen's labels), the endless road and trail, and the power-up
// park with twenty spinning pickups and a power-up running.
// Goals: S7 ≤ 15 µs and S10 ≤ 15 µs median per frame.
#include <glm/glm.hpp>

#include "EndlessBench.h"
#include "game/endless/RoadPointMove.h"
#include "game/powerup/S10BuffManager.h"

namespace {

void RunUnderWay(benchmark::State& state, const char* scene, float kmh) {
  bench::EndlessWorld w(scene);
  if (!w.UnderWay(state, scene, kmh)) return;
  const fe::SceneObject* mover = RoadPointMove::instance ? &RoadPointMove::instance->gameObject() : nullptr;
  const glm::vec3 start = mover ? mover->transform().position() : glm::vec3(0);
  for (auto _ : state) w.Frame(kmh);
  if (mover) state.counters["moved_units"] = glm::length(mover->transform().position() - start);
  state.counters["live_objects"] = static_cast<double>(w.LiveObjects());
}

void BM_BoatOldFrame(benchmark::State& state) { RunUnderWay(state, "S7_BoatOld", 12); }
void BM_KayakRiverFrame(benchmark::State& state) { RunUnderWay(state, "S8_KayakRiver", 12); }
void BM_EndlessRoadFrame(benchmark::State& state) { RunUnderWay(state, "S9_EndlessRoad", 12); }
void BM_EndlessTrailFrame(benchmark::State& state) { RunUnderWay(state, "S11_EndlessTrail", 10); }

void BM_PowerUpParkFrame(benchmark::State& state) {
  bench::EndlessWorld w("S10_PowerUpPark");
  if (!w.loaded) {
    state.SkipWithError("S10_PowerUpPark did not load");
    return;
  }
  w.Reading(10);
  w.world.Step();
  // Held at the start, so the twenty pickups stay laid and spin.
  w.Reading(0);
  w.world.Step();
  long frame = 0;
  for (auto _ : state) {
    // A power-up running all the time: restarted before its 60 s end.
    if (frame++ % 1800 == 0 && S10BuffManager::instance) S10BuffManager::instance->SkillSpeed();
    w.Frame(0);
  }
  state.counters["live_objects"] = static_cast<double>(w.LiveObjects());
}

BENCHMARK(BM_BoatOldFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_KayakRiverFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EndlessRoadFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EndlessTrailFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PowerUpParkFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
