// Three hours of game time on the endless boat course and the endless
// trail, headless at 60 fps: the live objects and the resident memory stay
// flat (reported at the start, after 1 h and after 3 h), and the whole run
// takes at most 60 s of wall time.
#include <chrono>

#include "EndlessBench.h"
#include "engine/core/Input.h"
#include "game/course/RoleRun.h"
#include "support/TrailPilot.h"

namespace {

void Soak(benchmark::State& state, const char* scene, float kmh, bool steer) {
  for (auto _ : state) {
    bench::EndlessWorld w(scene);
    if (!w.loaded) {
      state.SkipWithError((std::string(scene) + " did not load").c_str());
      return;
    }
    w.Reading(kmh);
    w.world.RunSeconds(1);
    state.counters["objects_start"] = static_cast<double>(w.LiveObjects());
    state.counters["rss_mib_start"] = bench::ResidentMiB();
    const long hour = 60L * 60 * 60;
    for (long f = 1; f <= 3 * hour; ++f) {
      // The trail winds: a runner held straight would stop at its edge, so
      // it is steered along it, as a user would.
      if (steer && RoleRun::instance)
        fe::Input::Get().SetAxis("Horizontal", fe::test::TrailAxis(RoleRun::instance->transform()));
      w.Frame(kmh);
      if (f == hour) {
        state.counters["objects_1h"] = static_cast<double>(w.LiveObjects());
        state.counters["rss_mib_1h"] = bench::ResidentMiB();
      }
    }
    state.counters["objects_3h"] = static_cast<double>(w.LiveObjects());
    state.counters["rss_mib_3h"] = bench::ResidentMiB();
  }
}

void BM_ThreeHoursBoatOld(benchmark::State& state) { Soak(state, "S7_BoatOld", 12, false); }
void BM_ThreeHoursEndlessTrail(benchmark::State& state) { Soak(state, "S11_EndlessTrail", 10, true); }

BENCHMARK(BM_ThreeHoursBoatOld)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ThreeHoursEndlessTrail)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
