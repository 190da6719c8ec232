// The lifecycle contract of engine/core/Component.h, checked as scenarios
// against the recorded order of steps.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "engine/core/TypeRegistration.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {

// Spawns a probe-carrying child from its Update, once.
class Spawner : public Component {
 public:
  // Without this flag each later frame would spawn another probe and add its steps to the trace.
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    auto* o = World::Get().CreateObject("spawned");
    // Inactive while the probe is added and labelled. Otherwise Awake would run inside
    // AddComponent and be recorded before the label "s" was set.
    o->SetActive(false);
    o->AddComponent<test::Probe>()->label = "s";
    o->SetActive(true);
  }
};

}  // namespace fe

using fe::Spawner;
// Nothing to expose, but the registration is still what lets scene JSON name the type.
FE_REGISTER(Spawner) {}

namespace fe {
namespace {

using test::Probe;
using Steps = std::vector<std::string>;

// A: probe a; B: probe b with an inactive child C (probe c).
constexpr const char* kTwo = R"({"name":"T","objects":[
  {"name":"A","components":[{"type":"Probe","label":"a"}]},
  {"name":"B","components":[{"type":"Probe","label":"b"}],
   "children":[{"name":"C","active":false,"components":[{"type":"Probe","label":"c"}]}]}]})";

class LifecycleTest : public ::testing::Test {
 protected:
  // Declared before the world, so it is there when the world is built and is destroyed after it.
  test::Trace trace;
  test::TestWorld tw;

  void LoadTwo() { tw.LoadJson(kTwo); }
  // The path must lead to an object with a Probe, as neither lookup is checked. Inactive objects
  // are found too, such as "B/C".
  Probe* probe(const std::string& path) { return tw.Find(path)->GetComponent<Probe>(); }
  // Runs `f` the first time probe `path` reaches `step`.
  void On(const std::string& path, const std::string& step, std::function<void()> f) {
    // The hook goes on the component found now, not on the path, so it stays with the probe if the
    // object is moved. A probe holds one hook, and a second call for it replaces the first.
    probe(path)->hook = [step, f](Probe& p, const std::string& s) {
      if (s != step) return;
      p.hook = nullptr;
      f();
    };
  }
};

TEST_F(LifecycleTest, SceneLoadRunsAllAwakeAndEnableBeforeAnyStart) {
  LoadTwo();
  // Start has already run when LoadJson returns, without a frame. Awake and OnEnable go in pairs,
  // object by object, and c is missing because its object is inactive.
  EXPECT_EQ(trace.steps, (Steps{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start"}));
  trace.steps.clear();
  tw.Frames(1);
  EXPECT_EQ(trace.steps, (Steps{"a.Update", "b.Update"}));
}

TEST_F(LifecycleTest, ActivationScenarios) {
  LoadTwo();
  SceneObject* b = tw.Find("B");
  SceneObject* c = tw.Find("B/C");
  struct Case {
    const char* what;
    std::function<void()> act;
    Steps expected;
  };
  // The cases share one world and run in order, each starting from what the last one left. "Parent
  // on" expects c.OnEnable, for instance, because the case before it left C switched on under an
  // inactive B. Adding or moving a case changes what the later ones must expect.
  std::vector<Case> cases = {
      {"first activation awakes", [&] { c->SetActive(true); }, {"c.Awake", "c.OnEnable"}},
      {"activating an active object runs nothing", [&] { c->SetActive(true); }, {}},
      {"parent off disables the subtree", [&] { b->SetActive(false); }, {"b.OnDisable", "c.OnDisable"}},
      {"child toggled under an inactive parent runs nothing",
       [&] {
         c->SetActive(false);
         c->SetActive(true);
       },
       {}},
      {"parent on re-enables without a second Awake", [&] { b->SetActive(true); }, {"b.OnEnable", "c.OnEnable"}},
      {"shown again restarts its enable step",
       [&] {
         c->SetActive(false);
         c->SetActive(true);
       },
       {"c.OnDisable", "c.OnEnable"}},
      {"component disabled and enabled",
       [&] {
         probe("A")->setEnabled(false);
         // The repeated call changes nothing, so a.OnDisable is expected only once.
         probe("A")->setEnabled(false);
         probe("A")->setEnabled(true);
       },
       {"a.OnDisable", "a.OnEnable"}},
      {"moving under an inactive parent disables",
       [&] {
         b->SetActive(false);
         // A is active itself but now sits under an inactive parent, which gives a.OnDisable. It
         // becomes the last child of B, so a.OnEnable follows c.OnEnable when B comes back.
         tw.Find("A")->SetParent(b);
         b->SetActive(true);
         // Going from an active parent to the root leaves A active, so this adds no step. A is now
         // a root after B, which is why a.Update comes last in the frame at the end.
         tw.Find("B/A")->SetParent(nullptr);
       },
       {"b.OnDisable", "c.OnDisable", "a.OnDisable", "b.OnEnable", "c.OnEnable", "a.OnEnable"}},
  };
  for (auto& k : cases) {
    trace.steps.clear();
    k.act();
    EXPECT_EQ(trace.steps, k.expected) << k.what;
  }
  trace.steps.clear();
  // No frame ran during the cases, so c has been enabled several times and not yet started. It
  // gets one Start, ahead of all the updates.
  tw.Frames(1);
  // c started only now, in the frame after it was first enabled.
  EXPECT_EQ(trace.steps, (Steps{"c.Start", "b.Update", "c.Update", "a.Update"}));
}

// The two-object scene in a world of its own, with step hooks.
struct Stage {
  test::TestWorld tw;
  Stage() { tw.LoadJson(kTwo); }
  SceneObject* find(const std::string& path) { return tw.Find(path); }
  Probe* probe(const std::string& path) { return find(path)->GetComponent<Probe>(); }
  // Runs `f` the first time probe `path` reaches `step`.
  void On(const std::string& path, const std::string& step, std::function<void()> f) {
    // Works as the fixture's On does, but for a world that lasts a single case.
    probe(path)->hook = [step, f](Probe& p, const std::string& s) {
      if (s != step) return;
      p.hook = nullptr;
      f();
    };
  }
};

// Acting from inside a step: what runs at once, and what waits a frame.
TEST(LifecycleSteps, ChangesFromInsideSteps) {
  // frame1 and frame2 are the full traces of the two frames after arrange, so a step that should
  // not run fails the case as surely as a missing one.
  struct Case {
    const char* what;
    std::function<void(Stage&)> arrange;
    Steps frame1, frame2;
  };
  // In the first case c wakes in the middle of a's Update, so its two steps fall between a.Update
  // and b.Update. Having no Start yet, it is left out of that frame's updates; the second frame
  // opens with c.Start and then updates it after b.
  std::vector<Case> cases = {
      {"activating from an Update wakes at once and starts next frame",
       [](Stage& s) { s.On("A", "Update", [&s] { s.find("B/C")->SetActive(true); }); },
       {"a.Update", "c.Awake", "c.OnEnable", "b.Update"},
       {"c.Start", "a.Update", "b.Update", "c.Update"}},
      {"deactivating a later object skips its Update",
       [](Stage& s) { s.On("A", "Update", [&s] { s.find("B")->SetActive(false); }); },
       {"a.Update", "b.OnDisable"},
       {"a.Update"}},
      {"destroying a later object at once skips its Update",
       [](Stage& s) { s.On("A", "Update", [&s] { DestroyImmediate(s.find("B")); }); },
       {"a.Update", "b.OnDisable", "b.OnDestroy"},
       {"a.Update"}},
      {"an object destroying itself from its Update",
       [](Stage& s) { s.On("B", "Update", [&s] { DestroyImmediate(s.find("B")); }); },
       {"a.Update", "b.Update", "b.OnDisable", "b.OnDestroy"},
       {"a.Update"}},
      {"deactivating itself from the OnEnable of a re-activation",
       [](Stage& s) {
         // This switch-off happens during arrange, so its a.OnDisable is cleared with the setup
         // steps. The a.OnDisable expected in the first frame is the one caused by the hook, from
         // inside OnEnable.
         s.find("A")->SetActive(false);
         s.On("A", "OnEnable", [&s] { s.find("A")->SetActive(false); });
         s.On("B", "Update", [&s] { s.find("A")->SetActive(true); });
       },
       {"b.Update", "a.OnEnable", "a.OnDisable"},
       {"b.Update"}},
      {"destroying another component from OnDisable",
       [](Stage& s) {
         // A's probe is destroyed while its own Update is still running: that Update switches B
         // off, and B's OnDisable destroys the probe. The second frame is empty, because A has no
         // probe left and B is inactive.
         s.On("B", "OnDisable", [&s] { DestroyImmediate(s.probe("A")); });
         s.On("A", "Update", [&s] { s.find("B")->SetActive(false); });
       },
       {"a.Update", "b.OnDisable", "a.OnDisable", "a.OnDestroy"},
       {}},
      {"an end-of-frame destroy queued by OnDestroy runs in the same frame",
       [](Stage& s) {
         // B is queued only while the frame's destroys are being carried out, and must still go in
         // that same pass. Both have updated by then, since A's own destroy waited for the end of
         // the frame too.
         s.On("A", "OnDestroy", [&s] { Destroy(s.find("B")); });
         Destroy(s.find("A"));
       },
       {"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"},
       {}},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    test::Trace trace;
    // The hooks hold a reference to this stage, so it has to outlive both frames.
    Stage stage;
    k.arrange(stage);
    // Drops the steps of loading and arranging, leaving only what the frames do.
    trace.steps.clear();
    stage.tw.Frames(1);
    EXPECT_EQ(trace.take(), k.frame1);
    stage.tw.Frames(1);
    EXPECT_EQ(trace.take(), k.frame2);
  }
}

// The spawned object wakes inside the Spawner's Update but is not updated in that frame. The
// Spawner records nothing itself, so the trace holds only the steps of s.
TEST_F(LifecycleTest, ObjectCreatedDuringUpdateFirstUpdatesNextFrame) {
  tw.LoadJson(R"({"name":"T","objects":[{"name":"S","components":[{"type":"Spawner"}]}]})");
  tw.Frames(1);
  EXPECT_EQ(trace.steps, (Steps{"s.Awake", "s.OnEnable"}));
  trace.steps.clear();
  tw.Frames(1);
  EXPECT_EQ(trace.steps, (Steps{"s.Start", "s.Update"}));
}

TEST_F(LifecycleTest, DestroyRunsDisableThenDestroyAndRefsGoAbsent) {
  LoadTwo();
  SceneObject* a = tw.Find("A");
  // The refs can be asked after the object has gone, which the raw pointer cannot: a is not
  // dereferenced once the frame has run.
  Ref<SceneObject> ra(a);
  Ref<Probe> rp(a->GetComponent<Probe>());
  trace.steps.clear();
  Destroy(a);
  EXPECT_TRUE(ra) << "end-of-frame destroy keeps the object until the frame ends";
  tw.Frames(1);
  EXPECT_EQ(trace.steps, (Steps{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rp);
  EXPECT_EQ(tw.Find("A"), nullptr);
}

TEST_F(LifecycleTest, OnDestroyOnlyForAwokenComponents) {
  LoadTwo();
  trace.steps.clear();
  DestroyImmediate(tw.Find("B"));
  EXPECT_EQ(trace.steps, (Steps{"b.OnDisable", "b.OnDestroy"})) << "c never woke";
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForGameTime) {
  LoadTwo();
  Ref<SceneObject> a(tw.Find("A"));
  Destroy(a.get(), 0.5f);
  // 0.45 is short of the 0.5 delay. The next 0.1 brings the total to 0.55, past it.
  tw.Seconds(0.45);
  EXPECT_TRUE(a);
  tw.Seconds(0.1);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, SceneSwapDestroysOldBeforeNewAwakes) {
  LoadTwo();
  trace.steps.clear();
  std::string nameDuringDestroy;
  // Read from inside the old scene's OnDestroy, to show that the old scene is still the active one
  // while its objects go.
  On("A", "OnDestroy", [&] { nameDuringDestroy = tw.world.scenes().activeSceneName(); });
  tw.LoadJson(R"({"name":"U","objects":[{"name":"D","components":[{"type":"Probe","label":"d"}]}]})");
  // A swap disables the whole old scene before destroying any of it, unlike a queued Destroy,
  // which finishes one object before the next. The new scene then wakes and starts within the same
  // load.
  EXPECT_EQ(trace.steps,
            (Steps{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy", "d.Awake", "d.OnEnable", "d.Start"}));
  EXPECT_EQ(nameDuringDestroy, "T");
  EXPECT_EQ(tw.world.activeScene().name(), "U");
}

// Objects made by OnDestroy while their tree or scene goes away never wake,
// and read as absent once it is gone (their memory goes with it).
TEST_F(LifecycleTest, ObjectsMadeWhileDyingNeverWakeAndGoAbsent) {
  LoadTwo();
  Ref<SceneObject> madeInScene, madeUnderDying;
  Ref<Probe> addedToDying;
  // Makes a new root in the dying scene. The hook on B adds a child and a component to an object
  // that is itself being destroyed. All three must be dropped without an Awake.
  On("A", "OnDestroy", [&] {
    SceneObject* o = World::Get().CreateObject("late");
    o->AddComponent<Probe>()->label = "late";
    madeInScene.reset(o);
  });
  On("B", "OnDestroy", [&] {
    madeUnderDying.reset(World::Get().CreateObject("child", tw.Find("B")));
    addedToDying.reset(tw.Find("B")->AddComponent<Probe>());
  });
  trace.steps.clear();
  tw.LoadJson(R"({"name":"U","objects":[]})");
  // An Awake or OnEnable from any of the three would show up here as an extra step.
  EXPECT_EQ(trace.steps, (Steps{"a.OnDisable", "b.OnDisable", "a.OnDestroy", "b.OnDestroy"}));
  EXPECT_FALSE(madeInScene);
  EXPECT_FALSE(madeUnderDying);
  EXPECT_FALSE(addedToDying);
  EXPECT_TRUE(tw.world.activeScene().roots().empty());
  tw.Frames(2);  // memory freed; nothing may touch it (ASan)
  // Still the four steps checked above, so neither frame ran anything for the dropped objects.
  EXPECT_EQ(trace.steps.size(), 4u);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerLinks) {
  LoadTwo();
  SceneObject* b = tw.Find("B");
  // C must be active in the original for the copy's C to wake and record its steps.
  tw.Find("B/C")->SetActive(true);
  b->transform().setLocalPosition({1, 2, 3});
  trace.steps.clear();
  SceneObject* copy = Instantiate(b);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, b);
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "b");
  EXPECT_EQ(copy->Find("C")->GetComponent<Probe>()->label, "c");
  EXPECT_EQ(copy->transform().position(), glm::vec3(1, 2, 3));
  // These steps come from the copies, which carry the same labels; the originals woke before the
  // trace was cleared. The parent finishes both steps before its child begins.
  EXPECT_EQ(trace.steps, (Steps{"b.Awake", "b.OnEnable", "c.Awake", "c.OnEnable"}));
}

}  // namespace
}  // namespace fe
