// One live reading from the host, all nine fields: queued as the host posts
// it, delivered by operation name to the receiver of the stadium scene as the
// frame loop does, decoded, shown by the workout screen, passed to the runner
// and stored. The world steps a frame after each one, untimed, so the camera
// tweens a reading starts end as they do in the game instead of piling up.
// Goal: at most 5 µs per message.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "engine/host/MessageQueue.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widgets.h"
#include "game/host/PlayerData.h"
#include "game/host/ReceiveMobelData.h"
#include "game/workout/MainUI.h"

namespace {

struct Stadium {
  fe::World world;
  int sink = fe::log::AddSink([](std::string_view) {});
  bool ready = false;

  Stadium() {
    world.setHost(std::make_shared<fe::NullHostBridge>());
    if (!world.scenes().LoadSceneNow("S1_OlympicStadium")) return;
    fe::Scene& s = world.activeScene();
    fe::SceneObject* canvas = s.FindPath("CanvasMain");
    MainUI* ui = canvas ? canvas->GetComponent<MainUI>() : nullptr;
    if (!ui) return;
    // The scene may not carry the receiver itself; then add one linked to its screen.
    fe::SceneObject* obj = s.FindPath("ReceiveMobelData");
    if (!obj) obj = world.CreateObject("ReceiveMobelData");
    auto* receiver = obj->GetComponent<ReceiveMobelData>();
    if (!receiver) receiver = obj->AddComponent<ReceiveMobelData>();
    if (!receiver->mainUI) receiver->mainUI = ui;
    world.RunFrames(2);
    ready = true;
  }
  ~Stadium() { fe::log::RemoveSink(sink); }
};

void BM_ReceiveDataFullReading(benchmark::State& state) {
  Stadium st;
  if (!st.ready) {
    state.SkipWithError("S1_OlympicStadium with a workout screen did not load");
    return;
  }
  const fe::HostMessage msg{"", "ReceiveData",
                            R"({"speed":8.5,"distance":"1234","elapsedTime":"3725","slop":"3",)"
                            R"("expendedEnergy":"215","heartRate":"132","cadence":"164","resistance":"40",)"
                            R"("stepCount":"5120"})"};
  fe::MessageQueue& queue = st.world.messages();
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = clock::now();
    queue.Post(msg);
    queue.Deliver(st.world);
    benchmark::DoNotOptimize(PlayerData::stageBean.get());
    state.SetIterationTime(std::chrono::duration<double>(clock::now() - t0).count());
    st.world.Step();
  }
  state.counters["tweens_after"] = static_cast<double>(st.world.tweens().activeCount());
  // The reading must really have gone through: a bench of a dropped message
  // would measure nothing.
  fe::SceneObject* time = st.world.activeScene().FindPath("CanvasMain/TextTime");
  if (!time || time->GetComponent<fe::Text>()->text != "01:02:05" || TextOf(PlayerData::stageBean->stepCount) != "5120")
    state.SkipWithError("the reading did not reach the workout screen");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveDataFullReading)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
