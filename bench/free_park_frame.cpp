// One headless frame of the free park with the runner walking at 12 km/h:
// its road test (a sphere overlap), ground snapping, turning, its animated
// model, the chase camera and the workout screen, a reading a second.
// Goal: at most 10 µs median per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"
#include "game/GameState.h"
#include "game/course/RoleRun.h"

namespace {

void BM_FreeParkFrameWalking(benchmark::State& state) {
  ResetGameState();
  fe::World world;
  const int sink = fe::log::AddSink([](std::string_view) {});
  world.setHost(std::make_shared<fe::NullHostBridge>());
  if (!world.scenes().LoadSceneNow("S3_FreePark")) {
    state.SkipWithError("S3_FreePark did not load");
    return;
  }
  world.messages().Post("", "ReceiveUserInfo", R"({"userName":"测试","sex":"1","machineTypeIndex":"1"})");
  world.Step();
  int second = 0;
  auto reading = [&] {
    return R"({"speed":12.0,"distance":")" + std::to_string(second * 3) + R"(","elapsedTime":")" +
           std::to_string(second) + R"(","heartRate":"128","stepCount":")" + std::to_string(second * 3) + R"("})";
  };
  world.messages().Post("", "ReceiveData", reading());
  world.Step();
  fe::Transform& runner = world.activeScene().FindPath("FreeRunner")->transform();
  const glm::vec3 start = runner.position();
  long frame = 0, stopped = 0;
  for (auto _ : state) {
    if (++frame % 60 == 0) {
      ++second;
      world.messages().Post("", "ReceiveData", reading());
    }
    // Held straight it would stop at the spur's end after about 15 s: back to
    // the start every 10 s, so every timed frame walks.
    if (frame % 600 == 0) {
      state.PauseTiming();
      runner.setPosition(start);
      state.ResumeTiming();
    }
    const glm::vec3 before = runner.position();
    world.Step();
    if (runner.position() == before) ++stopped;
  }
  if (stopped) state.SkipWithError("the runner stood still in timed frames");
  state.counters["animation_speed"] =
      RoleRun::instance ? static_cast<RoleRun*>(RoleRun::instance.get())->animationSpeed() : 0;
  fe::log::RemoveSink(sink);
  ResetGameState();
}
BENCHMARK(BM_FreeParkFrameWalking)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
