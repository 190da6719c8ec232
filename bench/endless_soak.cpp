// Three hours of game time on the endless boat course and the endless
// trail, headless at 60 fps: the live objects and the resident memory stay
// flat (reported at the start, after 1 h and at the end), and the whole run
// takes at most 60 s of wall time. FITGAME_SOAK_HOURS shortens it (the CI's
// smoke run of every bench sets it).
#include <cstdlib>

#include "EndlessBench.h"
#include "engine/core/Input.h"
#include "game/course/RoleRun.h"
#include "game/endless/RoadPointMove.h"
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
    const char* hoursText = std::getenv("FITGAME_SOAK_HOURS");
    const double hours = hoursText ? std::atof(hoursText) : 3.0;
    const long hour = 60L * 60 * 60;
    const long frames = static_cast<long>(hours * hour);
    const fe::Transform* mover = steer ? (RoleRun::instance ? &RoleRun::instance->transform() : nullptr)
                                       : (RoadPointMove::instance ? &RoadPointMove::instance->transform() : nullptr);
    glm::vec3 last = mover ? mover->position() : glm::vec3(0);
    double travelled = 0;
    for (long f = 1; f <= frames; ++f) {
      // The trail winds: a runner held straight would stop at its edge, so
      // it is steered along it, as a user would.
      // A person corrects a few times a second, not on every frame.
      if (steer && RoleRun::instance && f % 6 == 0)
        fe::Input::Get().SetAxis("Horizontal", fe::test::TrailAxis(RoleRun::instance->transform()));
      w.Frame(kmh);
      if (mover && f % 60 == 0) {
        travelled += glm::length(mover->position() - last);
        last = mover->position();
      }
      if (f == hour) {
        state.counters["objects_1h"] = static_cast<double>(w.LiveObjects());
        state.counters["rss_mib_1h"] = bench::ResidentMiB();
      }
    }
    state.counters["objects_end"] = static_cast<double>(w.LiveObjects());
    state.counters["rss_mib_end"] = bench::ResidentMiB();
    state.counters["hours"] = hours;
    // Proof that it went somewhere: the way covered, in km.
    state.counters["km"] = travelled / 1000;
  }
}

void BM_ThreeHoursBoatOld(benchmark::State& state) { Soak(state, "S7_BoatOld", 12, false); }
void BM_ThreeHoursEndlessTrail(benchmark::State& state) { Soak(state, "S11_EndlessTrail", 10, true); }

BENCHMARK(BM_ThreeHoursBoatOld)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_ThreeHoursEndlessTrail)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
