// Start-up: from process start to the first frame presented, per scene of
// the build list, headless and in a window. Each run spawns the fitgame
// executable as `fitgame [--headless] --scene NAME --frames 1 --script S`,
// S being "@frames 1" and then an @pos of a path no scene has: the game
// answers it ("missing ...") as soon as the first frame is done (in a window:
// drawn and swapped), and the time from the fork to that line is the figure.
// The time to the exit (after a second frame in a window, and the teardown)
// is reported beside it. Min, median and max over the runs (one per
// iteration). Goals: headless <= 50 ms, windowed <= 200 ms for every scene.
// The windowed runs need a display; without one they use SDL's offscreen
// driver, as the render benches do. Run it as
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 2,3 bench_app_startup
// with --benchmark_min_time=2 (or more) for several runs a scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ChildProcess.h"

namespace {

std::vector<std::string> BuildList() {
  std::ifstream in(std::string(FITGAME_CONTENT_DIR) + "/build.json");
  auto doc = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> out;
  if (doc.is_object() && doc.contains("scenes") && doc["scenes"].is_array())
    for (auto& s : doc["scenes"])
      if (s.is_string()) out.push_back(s.get<std::string>());
  return out;
}

bool HaveDisplay() {
  for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* s = std::getenv(v);
    if (s && *s) return true;
  }
  return false;
}

// "window: 1280x720 on the x11 video driver, ..." (logged on standard error
// before the game's out lines start) -> "x11"; empty when no window opened.
std::string VideoDriver(const std::string& errors) {
  const std::string start = "window: ", on = " on the ", driver = " video driver";
  for (size_t at = errors.find(start); at != std::string::npos; at = errors.find(start, at + 1)) {
    const size_t a = errors.find(on, at), b = errors.find(driver, at), end = errors.find('\n', at);
    if (a != std::string::npos && b != std::string::npos && a < b && b < end)
      return errors.substr(a + on.size(), b - a - on.size());
  }
  return {};
}

// "min_ms", "median_ms", "max_ms" of `ms` (sorted here) under `prefix`.
void Spread(benchmark::State& state, const std::string& prefix, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  state.counters[prefix + "min_ms"] = ms.front();
  state.counters[prefix + "median_ms"] = (ms[(n - 1) / 2] + ms[n / 2]) / 2;
  state.counters[prefix + "max_ms"] = ms.back();
}

constexpr const char* kMarker = "fitgame-bench-first-frame";

void BM_Startup(benchmark::State& state, const std::string& scene, bool windowed) {
  const std::string script =
      (std::filesystem::temp_directory_path() / ("fitgame-startup-" + std::to_string(getpid()) + ".txt")).string();
  std::ofstream(script) << "@frames 1\n@pos " << kMarker << "\n";
  std::vector<std::string> args = {"--scene", scene, "--frames", "1", "--script", script, "--seed", "1"};
  std::vector<std::string> env;
  if (!windowed) args.insert(args.begin(), "--headless");
  if (windowed && !HaveDisplay()) env.push_back("SDL_VIDEODRIVER=offscreen");
  std::vector<double> first, exit;
  std::string driver, error;
  using clock = std::chrono::steady_clock;
  const auto ms = [](clock::time_point a, clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  };
  for (auto _ : state) {
    const auto t0 = clock::now();
    apptest::ChildProcess child(args, env);
    const bool marked = child.WaitFor(std::string("missing ") + kMarker, 30000).has_value();
    const auto t1 = clock::now();
    const int code = child.Wait(30000);
    const auto t2 = clock::now();
    const auto& lines = child.lines();
    if (!marked || code != 0 || std::find(lines.begin(), lines.end(), "event scene " + scene) == lines.end()) {
      error = "exit " + std::to_string(code) + (marked ? "" : ", no first frame") + ": " + child.errors();
      break;
    }
    if (windowed && (driver = VideoDriver(child.errors())).empty()) {
      error = "no window";
      break;
    }
    state.SetIterationTime(ms(t0, t1) / 1000);
    first.push_back(ms(t0, t1));
    exit.push_back(ms(t0, t2));
  }
  std::filesystem::remove(script);
  if (!error.empty()) {
    state.SkipWithError(error.c_str());
    return;
  }
  Spread(state, "", first);
  Spread(state, "exit_", exit);
  state.counters["runs"] = static_cast<double>(first.size());
  if (windowed) state.SetLabel("video driver " + driver);
}

const bool kRegistered = [] {
  for (const auto& scene : BuildList())
    for (bool windowed : {false, true})
      benchmark::RegisterBenchmark(("BM_Startup/" + std::string(windowed ? "windowed/" : "headless/") + scene).c_str(),
                                   BM_Startup, scene, windowed)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
