// A host message handed to the receiver's registered method (posting,
// queueing, finding the object and the method; no decoding).
// Goal: at most 1 us.
#include <benchmark/benchmark.h>

#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"
#include "engine/host/MessageQueue.h"

namespace fe {

class BenchReceiver : public Component {
 public:
  size_t bytes = 0;
  void ReceiveData(const std::string& text) { bytes += text.size(); }
};

}  // namespace fe

using fe::BenchReceiver;
FE_REGISTER(BenchReceiver) { t.Method("ReceiveData", &BenchReceiver::ReceiveData); }

namespace {

void BM_DeliverToReceiver(benchmark::State& state) {
  fe::World world;
  // A scene of some size in front of the receiver, so the lookup does work.
  for (int i = 0; i < 50; ++i) {
    fe::SceneObject* o = world.CreateObject("Object" + std::to_string(i));
    for (int k = 0; k < 3; ++k) world.CreateObject("Child" + std::to_string(k), o);
  }
  auto* r = world.CreateObject("ReceiveMobelData")->AddComponent<BenchReceiver>();
  const std::string text = R"({"speed":8.5,"distance":"120","elapsedTime":"43"})";
  for (auto _ : state) {
    world.messages().Post("", "ReceiveData", text);
    world.messages().Deliver(world);
  }
  benchmark::DoNotOptimize(r->bytes);
  if (r->bytes != text.size() * state.iterations()) state.SkipWithError("messages were lost");
}
BENCHMARK(BM_DeliverToReceiver)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
