// Whole frames in the real window at 1280x720 with vsync off: the stadium
// scene (Demo if it does not load) plus 500 lit boxes. Reports the median
// frame time over 600 frames; the goal is 60 fps (median <= 16.7 ms) under
// Xvfb with Mesa's software renderer. Run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_render_frame
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace {

void addBoxes(fe::World& world, int count) {
  auto* root = world.CreateObject("BenchBoxes");
  for (int i = 0; i < count; ++i) {
    auto* o = world.CreateObject("Box" + std::to_string(i), root);
    const int row = i / 25, col = i % 25;
    o->transform().setLocalPosition({(static_cast<float>(col) - 12) * 2.2f, 0.5f, 4 + static_cast<float>(row) * 3});
    o->transform().setLocalEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    auto* r = o->AddComponent<fe::MeshRenderer>();
    r->color = {0.3f + 0.7f * static_cast<float>(col) / 25, 0.5f, 1 - 0.7f * static_cast<float>(row) / 20, 1};
  }
}

double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void BM_RenderFrame(benchmark::State& state) {
  fe::WorldOptions wo;
  fe::World world(wo);
  if (!world.scenes().LoadSceneNow("S1_OlympicStadium") && !world.scenes().LoadSceneNow("Demo")) {
    state.SkipWithError("no scene loads");
    return;
  }
  addBoxes(world, static_cast<int>(state.range(0)));
  auto window = OpenBenchWindow(state);
  if (!window) return;
  auto frame = [&] {
    window->PollEvents(world);
    world.Step();
    window->Render(world);
  };
  for (int i = 0; i < 30; ++i) frame();  // meshes uploaded, font built

  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(state.max_iterations));
  const double cpu0 = processCpuMs();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
  }
  // CPU time of every thread (the rasteriser's too) per frame: the work a
  // frame takes, less sensitive than wall time to other load on the machine.
  state.counters["cpu_ms_all_threads"] = (processCpuMs() - cpu0) / static_cast<double>(ms.size());
  std::sort(ms.begin(), ms.end());
  const double median = ms[ms.size() / 2];
  state.counters["median_ms"] = median;
  state.counters["median_fps"] = 1000.0 / median;
  state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
  // What the scene asks of the GPU.
  const fe::FrameSetup setup = fe::BuildFrame(world.activeScene(), {1280, 720});
  double triangles = 0;
  for (auto& d : setup.items) triangles += static_cast<double>(fe::BuildMesh(*d.renderer, nullptr).indices.size() / 3);
  state.counters["draws"] = static_cast<double>(setup.items.size());
  state.counters["triangles"] = triangles;
  state.SetLabel(window->rendererInfo() + " 1280x720 " + world.activeScene().name() + "+" +
                 std::to_string(state.range(0)) + " boxes");
}
BENCHMARK(BM_RenderFrame)->Arg(500)->Arg(0)->Iterations(600)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
