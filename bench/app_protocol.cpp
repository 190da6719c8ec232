// The line protocol's cost per line, and the simulated machine's per frame.
#include <benchmark/benchmark.h>

#include "app/GameSession.h"
#include "app/Protocol.h"
#include "app/SimMachine.h"

namespace {

// A full reading on the game's first scene, parsed, delivered and shown.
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
  for (auto _ : state) protocol.Handle(line, "bench", true);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ProtocolReadingLine);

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
