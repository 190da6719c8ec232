// Whole frames in the real window at 1280x720 with vsync off, mid-race on
// every course (the endless and boat courses under way), and the stadium
// with 500 lit boxes carried in front of the player's camera. Reports the
// mean, median and p95 frame over 600 frames, the GL draw calls made (scene
// and UI), the triangles submitted and fragments shaded as the driver counts
// them (UI included; llvmpipe counts every fragment rasterised, those the
// depth test then rejects too), and the CPUs the process may run on. Goals
// (two cores, llvmpipe): every course p95 <= 16.7 ms, the stadium with the
// boxes >= 120 fps median. Run it as
//   LP_NUM_THREADS=2 xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 2,3 bench_render_frame
// With BENCH_SCREENSHOT_DIR set, the last timed frame of each is kept there;
// with BENCH_FRAME_TIMES_DIR, every timed frame's time, in order.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchWindow.h"
#include "bench/EndlessBench.h"
#include "bench/MidRace.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/PlayerRunner.h"

namespace {

// "cpus 2,3" (pinned) or "cpus all 15"; and llvmpipe's thread count.
std::string Pinning() {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::string cpus;
  int count = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    for (int i = 0; i < CPU_SETSIZE; ++i)
      if (CPU_ISSET(i, &set)) {
        cpus += (count++ ? "," : "") + std::to_string(i);
      }
  const long online = sysconf(_SC_NPROCESSORS_ONLN);
  std::string out = count == online ? "not pinned (" + std::to_string(online) + " cpus)" : "pinned to cpus " + cpus;
  const char* lp = std::getenv("LP_NUM_THREADS");
  return out + ", LP_NUM_THREADS=" + (lp ? lp : "unset");
}

// A grid of boxes 4 to 60 m ahead of the player, riding along with it.
void AddBoxesAhead(fe::World& world, int count) {
  fe::PathCart* cart = FindPlayerCart();
  auto* root = world.CreateObject("BenchBoxes", cart ? &cart->gameObject() : nullptr);
  for (int i = 0; i < count; ++i) {
    auto* o = world.CreateObject("Box" + std::to_string(i), root);
    const int row = i / 25, col = i % 25;
    o->transform().setLocalPosition({(static_cast<float>(col) - 12) * 1.6f, 0.5f, 4 + static_cast<float>(row) * 2.8f});
    o->transform().setLocalEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    auto* r = o->AddComponent<fe::MeshRenderer>();
    r->color = {0.3f + 0.7f * static_cast<float>(col) / 25, 0.5f, 1 - 0.7f * static_cast<float>(row) / 20, 1};
  }
}

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Times the bench's frames of `world` in the real window, `step` moving the
// game on by one frame each, and reports the figures; `shot` names the PNG
// kept of the last frame when BENCH_SCREENSHOT_DIR is set.
template <class Step>
void TimeFrames(benchmark::State& state, fe::World& world, Step step, const std::string& shot) {
  auto window = OpenBenchWindow(state, true);
  if (!window) return;
  auto frame = [&] {
    window->PollEvents(world);
    step();
    window->Render(world);
  };
  for (int i = 0; i < 30; ++i) frame();  // meshes uploaded, font built

  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  double sceneDraws = 0, uiDraws = 0, triangles = 0, fragments = 0;
  const double cpu0 = ProcessCpuMs();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    const fe::RenderStats s = window->lastFrameStats();
    sceneDraws += s.sceneDraws;
    uiDraws += s.uiDraws;
    triangles += s.triangles;
    fragments += s.fragments;
  }
  const auto n = static_cast<double>(ms.size());
  // CPU time of every thread (the rasteriser's too) per frame: the work a
  // frame takes, less sensitive than wall time to other load on the machine.
  state.counters["cpu_ms_all_threads"] = (ProcessCpuMs() - cpu0) / n;
  if (const char* dir = std::getenv("BENCH_SCREENSHOT_DIR")) window->Screenshot(std::string(dir) + "/" + shot + ".png");
  if (const char* dir = std::getenv("BENCH_FRAME_TIMES_DIR")) {
    // Every frame's time in order, one a line: where the slow ones fall.
    if (std::FILE* f = std::fopen((std::string(dir) + "/" + shot + ".txt").c_str(), "w")) {
      for (double m : ms) std::fprintf(f, "%.3f\n", m);
      std::fclose(f);
    }
  }
  // The mean is the throughput: without vsync the main thread may run
  // frames ahead of the rasteriser and then wait for it in one long frame.
  double total = 0;
  for (double m : ms) total += m;
  state.counters["mean_fps"] = 1000.0 * n / total;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["median_fps"] = 1000.0 / ms[ms.size() / 2];
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  state.counters["gl_draws"] = sceneDraws / n;
  state.counters["ui_draws"] = uiDraws / n;
  state.counters["triangles"] = triangles / n;
  state.counters["fragments"] = fragments / n;
  state.SetLabel(window->rendererInfo() + " 1280x720, " + Pinning());
}

void BM_RenderFrameMidRace(benchmark::State& state, const char* scene, int boxes) {
  fe::World world;
  bench::MidRace race(world);
  if (!race.Begin(scene, state)) return;
  if (boxes) AddBoxesAhead(world, boxes);
  TimeFrames(
      state, world, [&] { race.Frame(state); },
      std::string(scene) + (boxes ? "+" + std::to_string(boxes) + "boxes" : ""));
  race.Verify(state);
}

// The endless and boat courses under way at their bench speed, as the
// headless endless benches run them.
void BM_RenderFrameUnderWay(benchmark::State& state, const char* scene, float kmh) {
  bench::EndlessWorld w(scene);
  if (!w.UnderWay(state, scene, kmh)) return;
  TimeFrames(
      state, w.world, [&] { w.Frame(kmh); }, scene);
}

[[maybe_unused]] const bool registered = [] {
  auto timed = [](benchmark::internal::Benchmark* b) {
    b->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();
  };
  auto add = [&](const std::string& name, const char* scene, int boxes) {
    timed(benchmark::RegisterBenchmark(("BM_RenderFrameMidRace/" + name).c_str(), BM_RenderFrameMidRace, scene, boxes));
  };
  add("S1_OlympicStadium+500boxes", "S1_OlympicStadium", 500);
  for (const char* scene : bench::kRaceCourses) add(scene, scene, 0);
  add(bench::kFreePark, bench::kFreePark, 0);
  add("S10_PowerUpPark", "S10_PowerUpPark", 0);
  // As bench/endless_frame.cpp runs them.
  const std::pair<const char*, float> underWay[] = {
      {"S7_BoatOld", 12}, {"S8_KayakRiver", 12}, {"S9_EndlessRoad", 12}, {"S11_EndlessTrail", 10}};
  for (const auto& [scene, kmh] : underWay)
    timed(benchmark::RegisterBenchmark((std::string("BM_RenderFrameUnderWay/") + scene).c_str(), BM_RenderFrameUnderWay,
                                       scene, kmh));
  return true;
}();

}  // namespace

BENCHMARK_MAIN();
