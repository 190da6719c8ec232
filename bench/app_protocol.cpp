// The line protocol's cost per line, and the simulated machine's per frame.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "app/SimMachine.h"
#include "engine/tween/Tween.h"

namespace {

// A full reading on the game's first scene, parsed, delivered and shown;
// the world steps a frame after each line, untimed, so the tweens a reading
// starts end as in the game instead of piling up.
void BM_ProtocolReadingLine(benchmark::State& state) {
  fitgame::GameSession session(fitgame::SessionOptions{});
  session.SetHost(std::make_shared<fitgame::ProtocolHostBridge>());
  if (!session.LoadStartScene("S1_OlympicStadium")) {
    state.SkipWithError("no S1_OlympicStadium scene");
    return;
  }
  fitgame::Protocol protocol(session);
  const std::string line =
      R"(ReceiveData {"speed":8.5,"distance":"1200","elapsedTime":"3725","slop":"3","expendedEnergy":"120",)"
      R"("heartRate":"130","cadence":"160","resistance":"20","stepCount":"4000"})";
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = clock::now();
    protocol.Handle(line, "bench", true);
    state.SetIterationTime(std::chrono::duration<double>(clock::now() - t0).count());
    session.Frame();
  }
  state.counters["tweens_after"] = static_cast<double>(session.world().tweens().activeCount());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProtocolReadingLine)->UseManualTime();

void BM_ProtocolParseOnly(benchmark::State& state) {
  const std::string line = R"(CanvasMain/speedSetting:SetValue {"speed":8.5,"distance":"1200"})";
  for (auto _ : state) benchmark::DoNotOptimize(fitgame::ParseProtocolLine(line));
}
BENCHMARK(BM_ProtocolParseOnly);

// One frame of the simulated treadmill at 60 frames a second.
void BM_SimMachineFrame(benchmark::State& state) {
  fitgame::SimMachine m;
  m.Start();
  m.SetTargetSpeed(12);
  for (auto _ : state) {
    m.Advance(1.0 / 60);
    benchmark::DoNotOptimize(m.Reading());
  }
}
BENCHMARK(BM_SimMachineFrame);

}  // namespace

BENCHMARK_MAIN();
