// One headless frame of the stadium mid-race: eight runners on their carts
// with ground snapping and animated models, the workout screen, the camera
// tweens, a reading a second. Goal: at most 20 µs median per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/path/PathCart.h"
#include "engine/scene/SceneManager.h"
#include "game/GameState.h"

namespace {

void Send(fe::World& w, const char* op, const std::string& text) {
  w.messages().Post("", op, text);
  w.Step();
}

void BM_StadiumFrameMidRace(benchmark::State& state) {
  ResetGameState();
  fe::World world;
  const int sink = fe::log::AddSink([](std::string_view) {});
  world.setHost(std::make_shared<fe::NullHostBridge>());
  if (!world.scenes().LoadSceneNow("S1_OlympicStadium")) {
    state.SkipWithError("S1_OlympicStadium did not load");
    return;
  }
  world.Step();
  Send(world, "ReceiveUserInfo", R"({"userName":"测试","sex":"1","machineTypeIndex":"1"})");
  Send(world, "ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":5000})");
  world.RunSeconds(4.5);  // the countdown starts the robots
  int second = 5;
  auto reading = [&] {
    return R"({"speed":12.0,"distance":")" + std::to_string(second * 3) + R"(","elapsedTime":")" +
           std::to_string(second) + R"("})";
  };
  Send(world, "ReceiveData", reading());
  world.RunSeconds(2);
  long frame = 0;
  for (auto _ : state) {
    // A reading a second, as the host sends them.
    if (++frame % 60 == 0) {
      ++second;
      world.messages().Post("", "ReceiveData", reading());
    }
    world.Step();
  }
  auto* cart = world.activeScene().FindPath("DollyCart1")->GetComponent<fe::PathCart>();
  state.counters["player_speed"] = cart->speed;
  fe::log::RemoveSink(sink);
  ResetGameState();
}
BENCHMARK(BM_StadiumFrameMidRace)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
