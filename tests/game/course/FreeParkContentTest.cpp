// The free park as a walker meets it: paths above the grass, nothing standing
// on them, the runner starting on one, the workout screen and the turn buttons.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Widgets.h"
#include "game/GameTest.h"
#include "game/course/RoleRun.h"
#include "game/workout/MainUI.h"
#include "support/TestWorld.h"

namespace {

class FreeParkContent : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    // A failed load is fatal here, and GoogleTest then skips the test body, so the tests below can
    // look objects up in tw without first asking whether the scene is there.
    ASSERT_TRUE(tw.Load("S3_FreePark"));
    tw.Frames(1);
  }
  fe::test::TestWorld tw;
};

TEST_F(FreeParkContent, PathsLieAboveTheGrassAndTheRunnerStartsOnOne) {
  fe::SceneObject* paths = tw.Find("Paths");
  ASSERT_NE(paths, nullptr);
  ASSERT_GE(paths->childCount(), 20u);
  for (size_t i = 0; i < paths->childCount(); ++i) {
    fe::SceneObject* slab = paths->child(i);
    SCOPED_TRACE(slab->name());
    // rfind with position 0 can match only at the very start, so this is a prefix test: a name
    // such as RoadCollider12 gives 0, and a name that merely contains the word gives npos and
    // fails.
    EXPECT_EQ(slab->name().rfind("RoadCollider", 0), 0u) << "the runner finds its road by this name";
    auto* box = slab->GetComponent<fe::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // The top is the centre plus half the box height. A slab centred at y 0 with a height of 0.1
    // tops out at 0.05 and passes, while one 0.04 high reaches 0.02 and fails.
    EXPECT_GT(slab->transform().position().y + box->size.y / 2, 0.03f) << "the top shows over the grass (y 0)";
  }
  const glm::vec3 start = tw.Find("FreeRunner")->transform().position();
  EXPECT_TRUE(RoleRun::OnRoad(start, RoleRun::kRoadProbeRadius));
  EXPECT_TRUE(RoleRun::instance);
}

// Every drawn piece of scenery, seen from above, keeps clear of every path.
TEST_F(FreeParkContent, NothingStandsOnThePaths) {
  fe::SceneObject* scenery = tw.Find("Scenery");
  ASSERT_NE(scenery, nullptr);
  int checked = 0;
  for (auto* mr : scenery->GetComponentsInChildren<fe::MeshRenderer>(true)) {
    const glm::vec3 p = mr->transform().position();
    const glm::vec3 s = mr->size * mr->transform().lossyScale();
    // A circle around the centre stands in for the piece, so its yaw does not matter: half the
    // longer horizontal side plus a margin of 0.3. A bench 2 by 0.5 is tested with radius 1.3. The
    // absolute values keep a mirrored, negative scale from shrinking the circle.
    const float radius = std::max(std::abs(s.x), std::abs(s.z)) / 2 + 0.3f;
    // The height is fixed at 0.06 instead of p.y, so a piece whose centre is high up, such as a
    // crown, is still tested down at path level.
    EXPECT_FALSE(RoleRun::OnRoad({p.x, 0.06f, p.z}, radius)) << mr->gameObject().path() << " stands on a path";
    ++checked;
  }
  // Without this count an empty scenery object would pass, because the loop would have nothing to
  // reject.
  EXPECT_GT(checked, 300) << "trees, benches, lamps and the pond";
}

TEST_F(FreeParkContent, TheWorkoutScreenAndTheTurnButtons) {
  auto* ui = tw.Find("CanvasMain")->GetComponent<MainUI>();
  ASSERT_NE(ui, nullptr);
  for (const char* path : {"CanvasMain/TextTime", "CanvasMain/TextSpeed", "CanvasMain/TextDistance",
                           "CanvasMain/buttonStart", "CanvasMain/buttonPause", "CanvasMain/speedSetting",
                           "CanvasMain/poDuSetting", "CanvasMain/resistanceSetting", "CanvasMain/dialogExit"})
    EXPECT_NE(tw.Find(path), nullptr) << path;
  // These three are dereferenced without a null check, so they have to exist in the scene and be
  // switched off, not be left out of it.
  EXPECT_FALSE(tw.Find("CanvasMain/MiniMap")->activeSelf()) << "no map of the park: the courses' pictures are not it";
  EXPECT_FALSE(tw.Find("CanvasMain/countdown")->activeSelf());
  EXPECT_FALSE(tw.Find("CanvasMain/buttonTest")->activeSelf()) << "the test button is for the debug screen only";
  struct Corner {
    const char* path;
    float anchorX;
  } corners[] = {{"CanvasMain/btLeft", 0}, {"CanvasMain/btRight", 1}};
  for (const auto& c : corners) {
    SCOPED_TRACE(c.path);
    fe::SceneObject* b = tw.Find(c.path);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->GetComponent<fe::Button>(), nullptr);
    EXPECT_NE(b->GetComponent<fe::PointerHandler>(), nullptr) << "the runner holds it";
    const auto* rect = b->GetComponent<fe::RectTransform>();
    EXPECT_EQ(rect->anchor, glm::vec2(c.anchorX, 0)) << "at a lower corner";
    // The shorter side decides, so a button of 300 by 100 fails although its area is large.
    EXPECT_GE(std::min(rect->size.x, rect->size.y), 140.f) << "big enough for a thumb";
  }
}

}  // namespace
