// Start-up: from process start to the first frame presented, per scene of
// the build list, headless and in a window. Each run spawns the fitgame
// executable as `fitgame [--headless] --scene NAME --frames 1` and times it
// from the fork to its exit: the load, the first frame (in a window drawn and
// swapped) and the teardown after it, so the figure is an upper bound of the
// time to the first frame. Reports min, median and max over the runs (one
// per iteration). Goals: headless <= 50 ms, windowed <= 200 ms for every
// scene. The windowed runs need a display; without one they use SDL's
// offscreen driver, as the render benches do. Run it as
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 2,3 bench_app_startup
// with --benchmark_min_time=2 (or more) for several runs a scene.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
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

void BM_Startup(benchmark::State& state, const std::string& scene, bool windowed) {
  std::vector<std::string> args = {"--scene", scene, "--frames", "1"};
  std::vector<std::string> env;
  if (!windowed) args.insert(args.begin(), "--headless");
  if (windowed && !HaveDisplay()) env.push_back("SDL_VIDEODRIVER=offscreen");
  std::vector<double> ms;
  std::string driver;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    apptest::ChildProcess child(args, env);
    const int code = child.Wait(30000);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    state.SetIterationTime(s);
    ms.push_back(s * 1000);
    const auto& lines = child.lines();
    if (code != 0 || std::find(lines.begin(), lines.end(), "event scene " + scene) == lines.end()) {
      state.SkipWithError(("exit " + std::to_string(code) + ": " + child.errors()).c_str());
      return;
    }
    if (windowed) {
      driver = VideoDriver(child.errors());
      if (driver.empty()) {
        state.SkipWithError("no window");
        return;
      }
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["min_ms"] = ms.front();
  const size_t n = ms.size();
  state.counters["median_ms"] = (ms[(n - 1) / 2] + ms[n / 2]) / 2;
  state.counters["max_ms"] = ms.back();
  state.counters["runs"] = static_cast<double>(ms.size());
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
