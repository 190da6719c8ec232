// Finding objects, links going absent, copying templates and the three ways
// of destroying.
#include <gtest/gtest.h>

#include "engine/core/Instantiate.h"
#include "support/Probe.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

using test::Probe;
using test::TestWorld;

// Root/Panel (inactive)/Label, Root/Other; a template whose probes link
// inside and outside their own tree.
constexpr const char* kTree = R"({"name":"Tree","objects":[
  {"name":"Root","children":[
    {"name":"Panel","active":false,"children":[{"name":"Label"}]},
    {"name":"Other"}]},
  {"name":"Outside","components":[{"type":"Probe","label":"out"}]},
  {"name":"Holder","position":[10,0,0],"rotation":[0,90,0],"scale":[2,2,2],"children":[
    {"name":"Template","position":[0,0,1],"components":[
      {"type":"Probe","label":"t","other":"Holder/Template/Part","others":["Holder/Template#Probe","Outside#Probe"]}],
     "children":[{"name":"Part","components":[{"type":"Probe","label":"part","other":"Holder/Template"}]}]}]}]})";

// Loads the same tree into a fresh world for each test. TreeVersion rows that damage the tree call
// SetUp() again in their loop, so objects are looked up by path after loading and not kept across
// rows.
class SceneTreeTest : public ::testing::Test {
 protected:
  void SetUp() override { tw.LoadJson(kTree); }
  test::TestWorld tw;
  Scene& scene() { return tw.world.activeScene(); }
};

TEST_F(SceneTreeTest, FindByNameSeesActiveObjectsOnlyWhilePathsSeeAll) {
  // Root is fetched by path once and serves as the starting point for the rows with byName false,
  // whose queries are relative to it.
  SceneObject* root = scene().FindPath("Root");
  ASSERT_NE(root, nullptr);
  struct Case {
    const char* query;
    bool byName;  // scene search by name, else a path below Root
    bool found;
  };
  // Label's own flag is on, but Panel above it is off, so the scene search misses it both as
  // "Label" and as "Root/Panel/Label". The same object is found from Root as "Panel/Label". A
  // slash in the query therefore doesn't decide the outcome; the kind of search does.
  const Case cases[] = {
      {"Other", true, true},
      {"Panel", true, false},
      {"Label", true, false},
      {"Root/Other", true, true},
      {"Root/Panel/Label", true, false},
      {"Panel", false, true},
      {"Panel/Label", false, true},
      {"Missing", false, false},
      {"Panel/Missing", false, false},
  };
  for (auto& c : cases) {
    SceneObject* o = c.byName ? scene().FindActive(c.query) : root->Find(c.query);
    EXPECT_EQ(o != nullptr, c.found) << c.query << (c.byName ? " by name" : " below Root");
  }
  // Label itself is not touched here. Switching Panel on is enough to make it findable, which
  // shows that the search goes by the state of the whole chain above an object.
  root->Find("Panel")->SetActive(true);
  EXPECT_NE(scene().FindActive("Label"), nullptr);
  EXPECT_EQ(root->Find("Panel/Label")->path(), "Root/Panel/Label");
}

// What a subtree's reader must see again (its own part of the tree, or an
// ancestor's own state) and what it may pass over (changes elsewhere).
TEST_F(SceneTreeTest, ASubtreeChangesWithItselfAndItsAncestorsOnly) {
  // The changes are lambdas without captures, so they fit a plain function pointer. They take the
  // TestWorld and look objects up by path when they run, after the row's own load.
  struct Case {
    const char* what;
    void (*change)(TestWorld&);
    bool seen;  // by Root/Panel
  } cases[] = {
      {"a child added below", [](TestWorld& t) { t.world.CreateObject("Note", t.Find("Root/Panel/Label")); }, true},
      {"a component added below", [](TestWorld& t) { t.Find("Root/Panel/Label")->AddComponent<Probe>(); }, true},
      {"a child activated below", [](TestWorld& t) { t.Find("Root/Panel/Label")->SetActive(false); }, true},
      {"a child destroyed below", [](TestWorld& t) { t.world.DestroyNow(t.Find("Root/Panel/Label")); }, true},
      {"a child moved out", [](TestWorld& t) { t.Find("Root/Panel/Label")->SetParent(t.Find("Outside")); }, true},
      {"itself renamed", [](TestWorld& t) { t.Find("Root/Panel")->setName("Board"); }, true},
      {"an ancestor deactivated", [](TestWorld& t) { t.Find("Root")->SetActive(false); }, true},
      {"an ancestor moved", [](TestWorld& t) { t.Find("Root")->SetParent(t.Find("Holder")); }, true},
      {"a component added to an ancestor", [](TestWorld& t) { t.Find("Root")->AddComponent<Probe>(); }, true},
      {"a sibling's child added", [](TestWorld& t) { t.world.CreateObject("Note", t.Find("Root/Other")); }, false},
      {"a sibling destroyed", [](TestWorld& t) { t.world.DestroyNow(t.Find("Root/Other")); }, false},
      {"a root made elsewhere", [](TestWorld& t) { t.world.CreateObject("Spark"); }, false},
      {"a component enabled elsewhere",
       [](TestWorld& t) { t.Find("Outside")->GetComponent<Probe>()->setEnabled(false); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows destroy, rename and move objects that later rows look up by the same paths, so the tree
    // is loaded again before each one.
    SetUp();
    const unsigned long before = SceneObject::treeVersion();
    const SceneObject* panel = tw.Find("Root/Panel");
    ASSERT_NE(panel, nullptr);
    // The version is read after loading, so the panel must still count as unchanged here. Without
    // this check a row that expects true could pass before its change had run.
    ASSERT_FALSE(panel->changedSince(before));
    c.change(tw);
    EXPECT_GT(SceneObject::treeVersion(), before) << "the scene-wide count moves for every change";
    EXPECT_EQ(panel->changedSince(before), c.seen);
  }
}

TEST_F(SceneTreeTest, RefsReadAbsentOnceTheTargetIsDestroyed) {
  SceneObject* out = scene().FindPath("Outside");
  Ref<SceneObject> obj(out);
  Ref<Probe> comp(out->GetComponent<Probe>());
  // Covers the ways a Ref is made: from a pointer, from a Ref to a derived type, and by copying.
  // Each must go absent by itself when the one target dies.
  Ref<Component> base = comp;
  Ref<Probe> copy = comp;
  EXPECT_TRUE(obj && comp && base && copy);
  EXPECT_EQ(&comp.value(), out->GetComponent<Probe>());
  // The raw pointer out must not be used after this call; from here on the test asks the Refs
  // alone.
  DestroyImmediate(out);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp.has_value());
  EXPECT_EQ(base.get(), nullptr);
  EXPECT_TRUE(copy.wasSet()) << "a link that was made still says so";
  EXPECT_FALSE(Ref<Probe>(nullptr));
  tw.Frames(1);  // memory freed; the Refs must not touch it
  EXPECT_FALSE(copy);
}

TEST_F(SceneTreeTest, InstantiateRemapsLinksInsideTheCopy) {
  SceneObject* tmpl = scene().FindPath("Holder/Template");
  auto* tp = tmpl->GetComponent<Probe>();
  // Checks that the loader resolved the link to Part before copying. The later check that the
  // template is untouched compares against this same state.
  ASSERT_EQ(tp->other.get(), tmpl->Find("Part"));

  SceneObject* copy = Instantiate(tmpl);
  ASSERT_NE(copy, nullptr);
  auto* cp = copy->GetComponent<Probe>();
  SceneObject* part = copy->Find("Part");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(cp->other.get(), part) << "inner object link goes to the copy";
  ASSERT_EQ(cp->others.size(), 2u);
  EXPECT_EQ(cp->others[0].get(), cp) << "inner component link goes to the copy";
  EXPECT_EQ(cp->others[1].get(), scene().FindPath("Outside")->GetComponent<Probe>()) << "outer link stays";
  EXPECT_EQ(part->GetComponent<Probe>()->other.get(), copy) << "a child's link up to the copied root";
  EXPECT_EQ(tp->other.get(), tmpl->Find("Part")) << "the template is untouched";

  // At the template's world placement, as a root.
  EXPECT_EQ(copy->parent(), nullptr);
  // Holder sits at (10,0,0), is turned 90 about y and doubled in size. The template's local
  // (0,0,1) becomes (0,0,2), turns to (2,0,0) and lands at (12,0,0). The copy has no parent, so it
  // must carry that whole placement itself.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      EXPECT_NEAR(copy->transform().localToWorld()[c][r], tmpl->transform().localToWorld()[c][r], 1e-4f);
}

TEST_F(SceneTreeTest, InstantiateUnderAParentKeepsTheLocalPlacement) {
  SceneObject* tmpl = scene().FindPath("Holder/Template");
  SceneObject* other = scene().FindPath("Root/Other");
  // With Other at (0,5,0), the kept local (0,0,1) gives (0,5,1) in the world. Had the world
  // placement been kept instead, the copy would stand at Holder's (12,0,0).
  other->transform().setLocalPosition({0, 5, 0});
  // The template is hidden before copying so that the copy starts inactive. Its Awake and OnEnable
  // then wait for SetActive(true), where the trace can record them.
  tmpl->SetActive(false);
  SceneObject* copy = Instantiate(tmpl, other);
  ASSERT_EQ(copy->parent(), other);
  EXPECT_EQ(copy->transform().localPosition(), glm::vec3(0, 0, 1));
  EXPECT_EQ(copy->transform().position(), glm::vec3(0, 5, 1));
  EXPECT_FALSE(copy->activeSelf()) << "a hidden template gives a hidden copy";
  // The trace starts after the copy is made and before it is activated, so it holds the steps of
  // activation alone: the parent's Awake and OnEnable first, then the child's.
  test::Trace trace;
  copy->SetActive(true);
  EXPECT_EQ(trace.steps, (std::vector<std::string>{"t.Awake", "t.OnEnable", "part.Awake", "part.OnEnable"}));
  // Given a component, Instantiate returns a component of the same type, whose label has been
  // copied.
  auto* tp = Instantiate(tmpl->GetComponent<Probe>());
  ASSERT_NE(tp, nullptr);
  EXPECT_EQ(tp->label, "t");
}

TEST_F(SceneTreeTest, DestroyTimings) {
  struct Case {
    const char* what;
    std::function<void(SceneObject*)> destroy;
    int framesAlive;  // whole frames the object still reads present
  };
  // A frame is 1/60 s, so 0.5 s is due in the 30th frame and the object is seen after 29. Both of
  // the first two rows give 0: one object is gone before the loop starts, the other goes within
  // the first frame.
  const Case cases[] = {
      {"at once", [](SceneObject* o) { DestroyImmediate(o); }, 0},
      {"end of frame", [](SceneObject* o) { Destroy(o); }, 0},
      {"after 0.5 s of game time", [](SceneObject* o) { Destroy(o, 0.5f); }, 29},
      {"twice: the earlier one counts",
       [](SceneObject* o) {
         // The second call asks for 0.1 s, which is 6 frames, so 5 are survived. If the first call
         // won, the count would be 29.
         Destroy(o, 0.5f);
         Destroy(o, 0.1f);
       },
       5},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.what);
    SceneObject* o = tw.world.CreateObject("victim");
    Ref<SceneObject> r(o);
    k.destroy(o);
    int alive = 0;
    // The cap of 100 frames ends the loop with a failed count if the object is never destroyed.
    while (r && alive < 100) {
      tw.Frames(1);
      if (r) ++alive;
    }
    EXPECT_EQ(alive, k.framesAlive);
  }
}

TEST_F(SceneTreeTest, DelayedDestroyFollowsGameTimeNotFrames) {
  Ref<SceneObject> r(tw.world.CreateObject("slow"));
  Time::setTimeScale(0.5f);
  Destroy(r.get(), 1.f);
  tw.Frames(110);
  EXPECT_TRUE(r) << "110 frames at half speed are 0.92 s of game time";
  // Ten more frames make 120, which at half speed is 1 s of game time, so the delay has run out.
  tw.Frames(10);
  EXPECT_FALSE(r);
}

TEST_F(SceneTreeTest, ComponentDestroyAtOnceEndOfFrameOrLater) {
  // Outside already has one Probe from the loaded tree. The three added below all go, which leaves
  // the count of 1 checked at the end.
  SceneObject* o = scene().FindPath("Outside");
  auto* a = o->AddComponent<Probe>();
  auto* b = o->AddComponent<Probe>();
  auto* c = o->AddComponent<Probe>();
  Ref<Probe> ra(a), rb(b), rc(c);
  DestroyImmediate(a);
  Destroy(b);
  Destroy(c, 0.25f);
  EXPECT_FALSE(ra);
  // Destroy without a delay leaves the component present until the frame has run, unlike
  // DestroyImmediate above.
  EXPECT_TRUE(rb);
  tw.Frames(1);
  EXPECT_FALSE(rb);
  EXPECT_TRUE(rc);
  tw.Seconds(0.25);
  EXPECT_FALSE(rc);
  EXPECT_EQ(o->components().size(), 1u);
  EXPECT_TRUE(o->GetComponent<Probe>() != nullptr);
}

TEST_F(SceneTreeTest, DestroyingATemplateLeavesItsCopies) {
  SceneObject* tmpl = scene().FindPath("Holder/Template");
  Ref<SceneObject> copy(Instantiate(tmpl));
  // Destroying Holder takes Template and Part with it. The copy is a root with its inner links
  // remapped, so its link to its own Part must survive, and Outside, the outer target, is not
  // below Holder.
  DestroyImmediate(scene().FindPath("Holder"));
  tw.Frames(1);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetComponent<Probe>()->other.get(), copy->Find("Part"));
  EXPECT_NE(copy->GetComponent<Probe>()->others[1].get(), nullptr);
}

}  // namespace
}  // namespace fe
