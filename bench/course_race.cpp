// A whole 1,000 m race at 12 km/h on each course, headless, with the
// simulated host at 60 frames a second of game time (the game as
// `fitgame --headless --host sim` runs it): about 18,000 frames.
// Goal: at most 0.25 s of wall time on every course.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "bench/MidRace.h"

namespace {

// The run prints its protocol lines; they are not what is measured.
class QuietStdout {
 public:
  QuietStdout() : saved_(dup(1)) {
    std::fflush(stdout);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~QuietStdout() {
    std::fflush(stdout);
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

void BM_Race1000mAt12kmh(benchmark::State& state, const char* scene) {
  // 1,000 m at 12 km/h is 300 s; the belt's ramp and the countdown add a few.
  const std::vector<std::string> args = {"--scene",   scene,          "--headless",
                                         "--host",    "sim",          "--auto-speed",
                                         "12",        "--scene-info", R"({"endPoint":true,"pointDistance":1000})",
                                         "--seconds", "315",          "--fps",
                                         "60",        "--seed",       "1"};
  int code = 0;
  for (auto _ : state) {
    QuietStdout quiet;
    code = fitgame::RunApp(args);
  }
  if (code != 0) state.SkipWithError("the run failed");
  state.counters["frames"] = 315 * 60;
}
[[maybe_unused]] const bool registered = [] {
  for (const char* scene : bench::kRaceCourses)
    benchmark::RegisterBenchmark(("BM_Race1000mAt12kmh/" + std::string(scene)).c_str(), BM_Race1000mAt12kmh, scene)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(5);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
