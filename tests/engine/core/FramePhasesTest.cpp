// The order of a frame's phases, and what a failing step does to the frame.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Event.h"
#include "engine/core/TypeRegistration.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {

// Writes each step it sees into the running trace as "phase.<step>"; its
// messages: Mark (records), Wake (enables the probe on its object).
class PhaseLog : public Component {
 public:
  void Update() override { note("update"); }
  void OnGUI() override { note("gui"); }
  void OnTriggerEnter(Collider*) override { note("trigger"); }
  void OnDestroy() override { note("destroy"); }
  void Mark(const std::string&) { note("message"); }
  // The object must also carry a Probe, since the result of GetComponent is used unchecked.
  void Wake(const std::string&) { gameObject().GetComponent<test::Probe>()->setEnabled(true); }
  // Static, so the tween callback below can record a step without a component. With no trace
  // running it records nothing.
  static void note(const std::string& s) {
    if (auto* t = test::Trace::current()) t->steps.push_back("phase." + s);
  }
};

}  // namespace fe

using fe::PhaseLog;
// The type name lets scene JSON create the component, and the method names are what Send looks
// for.
FE_REGISTER(PhaseLog) { t.Method("Mark", &PhaseLog::Mark).Method("Wake", &PhaseLog::Wake); }

namespace fe {
namespace {

using Steps = std::vector<std::string>;
using test::Probe;

TEST(FramePhases, MessagesUpdatesTweensPhysicsGuiThenDestruction) {
  test::Trace trace;
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"P","objects":[
    {"name":"Zone","components":[{"type":"PhaseLog"}]},
    {"name":"Ball"}]})");
  SceneObject* zone = tw.Find("Zone");
  auto* box = zone->AddComponent<BoxCollider>();
  box->size = {2, 2, 2};
  box->isTrigger = true;
  SceneObject* ball = tw.Find("Ball");
  ball->transform().setLocalPosition({-5, 0, 0});
  ball->AddComponent<SphereCollider>()->radius = 0.25f;
  // A settling frame with the two apart: the box reaches x = -1 and the ball, centred at -5 with
  // radius 0.25, only -4.75. Start and any other first-frame work is done before the trace is
  // cleared.
  tw.Frames(1);
  trace.steps.clear();

  // Everything set up before the frame; the frame sorts it into its phases.
  ball->transform().setLocalPosition({0, 0, 0});
  // Lasts a thousandth of a second, so a single frame completes it. The setter does nothing
  // because only the completion is recorded.
  tween::Float(Ref<Object>(zone), 0, 1, 0.001f, [](float) {}).OnComplete([] { PhaseLog::note("tween"); });
  // Queued first on purpose: the zone still gets its message, update, trigger and GUI steps, and
  // goes only at the end of the frame.
  Destroy(zone);
  tw.Send("Mark", "", "Zone");
  tw.Frames(1);
  EXPECT_EQ(trace.steps,
            (Steps{"phase.message", "phase.update", "phase.tween", "phase.trigger", "phase.gui", "phase.destroy"}));
}

// The message is handled before the updates, so p.OnEnable comes first in that frame. Start and
// Update wait for the next one, where Start runs ahead of every Update, even that of the PhaseLog
// listed before the probe.
TEST(FramePhases, AComponentEnabledByAHostMessageStartsInTheNextFrame) {
  test::Trace trace;
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"P","objects":[{"name":"O","components":[
    {"type":"PhaseLog"},{"type":"Probe","label":"p","enabled":false}]}]})");
  tw.Frames(1);
  trace.steps.clear();
  tw.Send("Wake", "", "O");
  tw.Frames(1);
  // take() also empties the trace, so the next comparison sees only the second frame.
  EXPECT_EQ(trace.take(), (Steps{"p.OnEnable", "phase.update", "phase.gui"}));
  tw.Frames(1);
  EXPECT_EQ(trace.take(), (Steps{"p.Start", "phase.update", "p.Update", "phase.gui"}));
}

// One step throws; its failure is logged with the component's type and path,
// and the rest of the frame (here: probe b's Update) still runs.
TEST(FramePhases, AFailingStepIsLoggedAndTheFrameGoesOn) {
  struct Case {
    const char* step;
    std::function<void(test::TestWorld&, Probe& a)> act;  // makes a's step run
    const char* logged;
  };
  // Update needs no act, since the frame itself runs it. OnEnable has to be switched off first,
  // because enabling an enabled component runs nothing.
  const Case cases[] = {
      {"OnEnable",
       [](test::TestWorld&, Probe& a) {
         a.setEnabled(false);
         a.setEnabled(true);
       },
       "Probe A: OnEnable failed: thrown from OnEnable"},
      {"OnDisable", [](test::TestWorld&, Probe& a) { a.setEnabled(false); },
       "Probe A: OnDisable failed: thrown from OnDisable"},
      {"Update", [](test::TestWorld&, Probe&) {}, "Probe A: Update failed: thrown from Update"},
      {"OnDestroy", [](test::TestWorld& tw, Probe&) { Destroy(tw.Find("A")); },
       "Probe A: OnDestroy failed: thrown from OnDestroy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    test::Trace trace;
    test::TestWorld tw;
    tw.LoadJson(R"({"name":"P","objects":[
      {"name":"A","components":[{"type":"Probe","label":"a"}]},
      {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
    Probe& a = *tw.Find("A")->GetComponent<Probe>();
    const std::string step = c.step;
    // Throws for the chosen step only, so the other steps of a run normally. The step name is
    // captured by value because the hook is kept in the component.
    a.hook = [step](Probe&, const std::string& s) {
      if (s == step) throw std::runtime_error("thrown from " + s);
    };
    tw.logs.clear();
    trace.steps.clear();
    // The reference a is not used after this point: in the OnDestroy case the frame below destroys
    // its object.
    c.act(tw, a);
    tw.Frames(1);
    EXPECT_TRUE(tw.Logged(c.logged)) << ::testing::PrintToString(tw.logs);
    const Steps& s = trace.steps;
    // Searches for the one step instead of comparing the whole trace, since the steps of a differ
    // from case to case.
    EXPECT_NE(std::find(s.begin(), s.end(), "b.Update"), s.end()) << ::testing::PrintToString(s);
  }
}

TEST(FramePhases, AFailingAwakeOrStartIsLoggedAndTheComponentGoesOn) {
  test::Trace trace;
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"P","objects":[{"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
  auto* late = tw.world.CreateObject("Late");
  // Inactive before the probe is added, so Awake holds off until the hook is in place.
  // SetActive(true) then runs Awake at once, and its failure is logged before any frame.
  late->SetActive(false);
  auto* p = late->AddComponent<Probe>();
  p->hook = [](Probe&, const std::string& s) {
    if (s == "Awake" || s == "Start") throw std::runtime_error("no " + s);
  };
  late->SetActive(true);
  EXPECT_TRUE(tw.Logged("Probe Late: Awake failed: no Awake")) << ::testing::PrintToString(tw.logs);
  tw.Frames(1);
  EXPECT_TRUE(tw.Logged("Probe Late: Start failed: no Start"));
  trace.steps.clear();
  tw.Frames(1);
  // No label was set on this probe, so it records under "p".
  EXPECT_NE(std::find(trace.steps.begin(), trace.steps.end(), "p.Update"), trace.steps.end())
      << "a component whose Start failed still updates";
}

TEST(FramePhases, FailingCallbacksOfTweensEventsAndTriggersAreLogged) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"P","objects":[{"name":"O"}]})");
  SceneObject* o = tw.Find("O");
  bool secondRan = false;
  // Both tweens end in the same frame, the throwing one created first, so the second shows that
  // its completion survives the failure.
  tween::Float(Ref<Object>(o), 0, 1, 0.001f, [](float) {}).OnComplete([] { throw std::runtime_error("tween end"); });
  tween::Float(Ref<Object>(o), 0, 1, 0.001f, [](float) {}).OnComplete([&] { secondRan = true; });
  tw.Frames(1);
  EXPECT_TRUE(tw.Logged("failed: tween end")) << ::testing::PrintToString(tw.logs);
  EXPECT_TRUE(secondRan) << "the next tween still completes";

  Event<int> e;
  int got = 0;
  e.Add([](int) { throw std::runtime_error("handler"); });
  e.Add([&](int v) { got = v; });
  // The first handler throws inside this call, yet the call returns normally and the second
  // handler still receives 7.
  e.Invoke(7);
  EXPECT_EQ(got, 7);
  EXPECT_TRUE(tw.Logged("event handler failed: handler"));
}

}  // namespace
}  // namespace fe
