// The model selector: one shown model, its animator, ground snapping.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/GameTest.h"
#include "game/course/RoleManager.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace {

// A runner with four bare models over a ground box (top at 0), a raised
// step (top at 0.5 around x = 10) and nothing beyond x = 20. The runner's
// own foot collider sits on the layer ray casts skip.
constexpr const char* kScene = R"({"name":"T","objects":[
  {"name":"Ground","position":[0,-0.5,0],"components":[{"type":"BoxCollider","size":[40,1,4]}]},
  {"name":"Step","position":[10,0.25,0],"components":[{"type":"BoxCollider","size":[2,0.5,4]}]},
  {"name":"DollyCart1","position":[0,0.7,0],"children":[
    {"name":"Role","components":[{"type":"RoleManager","models":["DollyCart1/Role/M0","DollyCart1/Role/M1","DollyCart1/Role/M2","DollyCart1/Role/M3"]}],
     "children":[
      {"name":"M0","components":[{"type":"Animator"}]},
      {"name":"M1","active":false,"components":[{"type":"Animator"}]},
      {"name":"M2","active":false,"components":[{"type":"Animator"}]},
      {"name":"M3","active":false,"components":[{"type":"Animator"}]},
      {"name":"Foot","layer":2,"position":[0,0.05,0],"components":[{"type":"BoxCollider","size":[0.3,0.1,0.3]}]}]}]},
  {"name":"Other","children":[{"name":"Role","components":[{"type":"RoleManager","models":["Other/Role/A"]}],
     "children":[{"name":"A","components":[{"type":"Animator"}]}]}]}]})";

// GoogleTest builds a fresh fixture for each test, so a model shown or a cart moved in one test
// does not carry into the next. role points into the scene that tw holds and must not outlive it.
class RoleManagerTest : public fe::test::GameTest {
 protected:
  // The frame has to run before the tests look: the scene puts Role at height 0.7, and the snap
  // test expects it at 0 without running a frame of its own first.
  void SetUp() override {
    fe::test::GameTest::SetUp();
    tw.LoadJson(kScene);
    tw.Frames(1);
    role = tw.Find("DollyCart1/Role")->GetComponent<RoleManager>();
  }
  // Reads each model's own flag, with the position in the vector equal to the model's index, so
  // one comparison proves both that the right model is on and that the other three are off.
  std::vector<bool> Active() {
    std::vector<bool> v;
    for (int i = 0; i < 4; ++i) v.push_back(tw.Find("DollyCart1/Role/M" + std::to_string(i))->activeSelf());
    return v;
  }
  fe::Animator* AnimOf(int i) { return tw.Find("DollyCart1/Role/M" + std::to_string(i))->GetComponent<fe::Animator>(); }

  fe::test::TestWorld tw;
  RoleManager* role = nullptr;
};

TEST_F(RoleManagerTest, ShowModelShowsExactlyThatModelAndHandsOutItsAnimator) {
  EXPECT_EQ(role->animator.get(), AnimOf(0)) << "the first model's animator at start";
  ASSERT_EQ(role->animators.size(), 4u);
  role->ShowModel(2);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(role->showIndex, 2);
  EXPECT_EQ(role->animator.get(), AnimOf(2));
  // Both ends are tried while model 2 is shown: 7 is past the list of 4 and -1 is below it.
  // Showing 2 first matters, since a fallback to model 0 would otherwise look the same as no
  // change.
  role->ShowModel(7);
  role->ShowModel(-1);
  EXPECT_EQ(role->showIndex, 2) << "an index outside the list changes nothing";
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(tw.Logged("RoleManager DollyCart1/Role: no model 7 (it has 4)"));
}

// Starting from model 0, four calls go through 1, 2, 3 and back to 0. Odd indices give machine
// type "2" and even ones "1", so the wrap from 3 to 0 also flips the type.
TEST_F(RoleManagerTest, ShowNextWrapsAndSetsTheMachineTypeByParity) {
  struct Step {
    int index;
    const char* machine;
  } steps[] = {{1, "2"}, {2, "1"}, {3, "2"}, {0, "1"}};
  for (auto& s : steps) {
    role->ShowNext();
    EXPECT_EQ(role->showIndex, s.index);
    EXPECT_EQ(TextOf(PlayerData::userData->machineTypeIndex), s.machine) << s.index;
    EXPECT_EQ(role->animator.get(), AnimOf(s.index));
  }
  // The loop ended on model 0, so this call shows model 1, which is odd and therefore writes "2"
  // into the new record.
  PlayerData::userData = nullptr;
  role->ShowNext();
  ASSERT_TRUE(PlayerData::userData) << "a blank record is made when none is held";
  EXPECT_EQ(TextOf(PlayerData::userData->machineTypeIndex), "2");
}

TEST_F(RoleManagerTest, PlayersModelStandsStillUntilSpeedArrives) {
  EXPECT_TRUE(AnimOf(0)->HasFloat("Speed"));
  EXPECT_EQ(AnimOf(0)->GetFloat("Speed"), 0.f);
  // This model has the same components under a different root, so the path is what decides whether
  // Speed is set. HasFloat separates a Speed written as 0 from one never written.
  auto* other = tw.Find("Other/Role/A")->GetComponent<fe::Animator>();
  EXPECT_FALSE(other->HasFloat("Speed")) << "only under DollyCart1";
}

TEST_F(RoleManagerTest, SnapsToTheGroundBelowAndKeepsItsHeightOverAGap) {
  fe::SceneObject* cart = tw.Find("DollyCart1");
  fe::SceneObject* r = tw.Find("DollyCart1/Role");
  EXPECT_NEAR(r->transform().position().y, 0.f, 1e-4f) << "down onto the ground, not onto its own foot";
  // The order counts. Step's top is 0.25 + 0.25 = 0.5, and x = 5 is back on the ground at 0. At x
  // = 30 there is no ground, so the expected 0 is the height left by the case before it.
  struct Case {
    float x, y;
  } cases[] = {{10, 0.5f}, {5, 0.f}, {30, 0.f}};
  for (auto& c : cases) {
    cart->transform().setLocalPosition({c.x, 0.7f, 0});
    tw.Frames(1);
    EXPECT_NEAR(r->transform().position().y, c.y, 1e-4f) << "at x " << c.x;
    EXPECT_NEAR(r->transform().position().x, c.x, 1e-5f) << "only the height changes";
  }
  // A height of 3 tells "stays" apart from "falls to 0". The local position is cleared because
  // earlier snaps left Role 0.7 below its cart, which would put it at 2.3 instead.
  cart->transform().setLocalPosition({30, 3, 0});
  r->transform().setLocalPosition({0, 0, 0});
  tw.Frames(1);
  EXPECT_NEAR(r->transform().position().y, 3.f, 1e-4f) << "nothing below: the height stays";
}

}  // namespace
