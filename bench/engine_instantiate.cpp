// Copying a 20-object template (one component each, fields and links inside
// the tree) and destroying the copy at the end of the frame, frame included.
// Goal: at most 20 us.
#include <benchmark/benchmark.h>

#include "engine/core/Instantiate.h"
#include "engine/core/TypeRegistration.h"
#include "engine/core/World.h"

namespace fe {

class BenchPart : public Component {
 public:
  float speed = 1;
  std::string label = "part";
  Ref<SceneObject> target;
};

}  // namespace fe

using fe::BenchPart;
FE_REGISTER(BenchPart) {
  t.Field("speed", &BenchPart::speed).Field("label", &BenchPart::label).Field("target", &BenchPart::target);
}

namespace {

fe::SceneObject* MakeTemplate(fe::World& world, int count) {
  fe::SceneObject* root = world.CreateObject("Template");
  root->SetActive(false);  // kept hidden, as the game keeps its templates
  std::vector<fe::SceneObject*> all{root};
  for (int i = 1; i < count; ++i) all.push_back(world.CreateObject("part" + std::to_string(i), all[(i - 1) / 3]));
  for (size_t i = 0; i < all.size(); ++i) {
    auto* p = all[i]->AddComponent<BenchPart>();
    p->target.reset(all[(i + 1) % all.size()]);
  }
  return root;
}

void BM_InstantiateThenDestroy(benchmark::State& state) {
  fe::World world;
  fe::SceneObject* tmpl = MakeTemplate(world, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    fe::SceneObject* copy = fe::Instantiate(tmpl);
    copy->SetActive(true);
    fe::Destroy(copy);
    world.Step();
  }
}
BENCHMARK(BM_InstantiateThenDestroy)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
  fe::World world;
  MakeTemplate(world, 20);
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
