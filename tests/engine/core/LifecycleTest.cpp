// The lifecycle contract of engine/core/Component.h, checked as scenarios
// against the recorded order of steps.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "support/TestWorld.h"

namespace fe {

std::vector<std::string>* g_trace = nullptr;

class Probe : public Component {
 public:
  std::string label = "p";
  void Awake() override { rec("Awake"); }
  void OnEnable() override { rec("OnEnable"); }
  void Start() override { rec("Start"); }
  void Update() override { rec("Update"); }
  void OnDisable() override { rec("OnDisable"); }
  void OnDestroy() override { rec("OnDestroy"); }

 private:
  void rec(const char* step) {
    if (g_trace) g_trace->push_back(label + "." + step);
  }
};

// Spawns a probe-carrying child from its Update, once.
class Spawner : public Component {
 public:
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto* o = World::Get().CreateObject("spawned");
    o->SetActive(false);
    o->AddComponent<Probe>()->label = "s";
    o->SetActive(true);
  }
};

}  // namespace fe

using fe::Probe;
using fe::Spawner;
FE_REGISTER(Probe) { t.Field("label", &Probe::label); }
FE_REGISTER(Spawner) {}

namespace fe {
namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  std::vector<std::string> trace;
  test::TestWorld tw;

  void LoadTwo() {
    tw.LoadJson(R"({"name":"T","objects":[
      {"name":"A","components":[{"type":"Probe","label":"a"}]},
      {"name":"B","components":[{"type":"Probe","label":"b"}],
       "children":[{"name":"C","active":false,"components":[{"type":"Probe","label":"c"}]}]}]})");
  }
};

TEST_F(LifecycleTest, SceneLoadRunsAllAwakeAndEnableBeforeAnyStart) {
  LoadTwo();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
  trace.clear();
  tw.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ActivationScenarios) {
  LoadTwo();
  SceneObject* b = tw.Find("B");
  SceneObject* c = tw.Find("B/C");
  struct Case {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> expected;
  };
  std::vector<Case> cases = {
      {"first activation awakes", [&] { c->SetActive(true); }, {"c.Awake", "c.OnEnable"}},
      {"activating an active object runs nothing", [&] { c->SetActive(true); }, {}},
      {"parent off disables the subtree", [&] { b->SetActive(false); }, {"b.OnDisable", "c.OnDisable"}},
      {"child toggled under an inactive parent runs nothing", [&] {
         c->SetActive(false);
         c->SetActive(true);
       }, {}},
      {"parent on re-enables without a second Awake", [&] { b->SetActive(true); }, {"b.OnEnable", "c.OnEnable"}},
  };
  for (auto& k : cases) {
    trace.clear();
    k.act();
    EXPECT_EQ(trace, k.expected) << k.what;
  }
  trace.clear();
  tw.Frames(1);
  // c started only now, in the frame after it was first enabled.
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Start", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateFirstUpdatesNextFrame) {
  tw.LoadJson(R"({"name":"T","objects":[{"name":"S","components":[{"type":"Spawner"}]}]})");
  tw.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"s.Awake", "s.OnEnable"}));
  trace.clear();
  tw.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"s.Start", "s.Update"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAndRefsGoAbsent) {
  LoadTwo();
  SceneObject* a = tw.Find("A");
  Ref<SceneObject> ra(a);
  Ref<Probe> rp(a->GetComponent<Probe>());
  trace.clear();
  Destroy(a);
  EXPECT_TRUE(ra) << "end-of-frame destroy keeps the object until the frame ends";
  tw.Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  EXPECT_EQ(tw.Find("A"), nullptr);
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
  LoadTwo();
  trace.clear();
  DestroyImmediate(tw.Find("B"));
  EXPECT_EQ(trace, (std::vector<std::string>{"b.OnDisable", "b.OnDestroy"})) << "c never woke";
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  LoadTwo();
  Ref<SceneObject> a(tw.Find("A"));
  Destroy(a.get(), 0.5f);
  tw.Seconds(0.45);
  EXPECT_TRUE(a);
  tw.Seconds(0.1);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, SceneSwapDestroysOldBeforeNewAwakes) {
  LoadTwo();
  trace.clear();
  tw.LoadJson(R"({"name":"U","objects":[{"name":"D","components":[{"type":"Probe","label":"d"}]}]})");
  EXPECT_EQ(trace, (std::vector<std::string>{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "d.Awake",
                                             "d.OnEnable", "d.Start"}));
  EXPECT_EQ(tw.world.activeScene().name(), "U");
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerLinks) {
  LoadTwo();
  SceneObject* b = tw.Find("B");
  tw.Find("B/C")->SetActive(true);
  b->transform().setLocalPosition({1, 2, 3});
  trace.clear();
  SceneObject* copy = Instantiate(b);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, b);
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "b");
  EXPECT_EQ(copy->Find("C")->GetComponent<Probe>()->label, "c");
  EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(trace, (std::vector<std::string>{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
}

}  // namespace
}  // namespace fe
