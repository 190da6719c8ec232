// The window while a scene loads in the background: S1 runs, drawn at
// 1280x720 with vsync off, while S6_SnowForest is read, parsed and built off
// the main thread. Reports the longest frame of the background part and the
// frame that activates the scene (its creation and first-frame steps run on
// the main thread). Goal: no frame over 33 ms on two cores. Run it as
//   xvfb-run -a -s "-screen 0 1280x720x24" taskset -c 2,3 bench_render_scene_load
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "bench/BenchWindow.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/scene/SceneManager.h"

namespace {

void BM_FramesWhileASceneLoads(benchmark::State& state) {
  fe::WorldOptions wo;
  wo.realClock = true;
  fe::World world(wo);
  if (!world.scenes().LoadSceneNow("S1_OlympicStadium")) {
    state.SkipWithError("S1_OlympicStadium does not load");
    return;
  }
  auto window = OpenBenchWindow(state);
  if (!window) return;
  using clock = std::chrono::steady_clock;
  auto frame = [&] {
    const auto t0 = clock::now();
    window->PollEvents(world);
    world.Step();
    window->Render(world);
    return std::chrono::duration<double, std::milli>(clock::now() - t0).count();
  };
  const int target = world.scenes().IndexOf("S6_SnowForest");
  double longest = 0, activation = 0;
  int backgroundFrames = 0;
  for (auto _ : state) {
    if (!world.scenes().LoadSceneNow("S1_OlympicStadium")) break;
    for (int i = 0; i < 30; ++i) frame();  // the stadium's meshes uploaded first
    auto op = world.scenes().LoadSceneAsync(target);
    op->allowSceneActivation = false;
    while (!op->failed() && op->progress() < 0.9f) {
      longest = std::max(longest, frame());
      ++backgroundFrames;
    }
    op->allowSceneActivation = true;
    activation = std::max(activation, frame());
    if (!op->isDone()) state.SkipWithError("the scene did not come");
  }
  state.counters["longest_background_ms"] = longest;
  state.counters["activation_frame_ms"] = activation;
  state.counters["background_frames"] = backgroundFrames;
}
BENCHMARK(BM_FramesWhileASceneLoads)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
