// The end of a race as the player sees it on every course and machine type:
// the rank page, the result dialog and the machine's controls all in view
// without covering one another, and the celebrating runner and the fireworks
// in view beside them.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/UiLayout.h"
#include "game/GameTest.h"
#include "game/course/CourseCases.h"
#include "game/course/CourseRace.h"

namespace {

using Case = course_test::CourseAndMachine;

bool Overlap(glm::vec4 a, glm::vec4 b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

class FinishView : public course_test::CourseRace<fe::test::GameTestWithParam<Case>> {};

TEST_P(FinishView, TheRankPageLeavesTheCelebrationAndTheControlsInView) {
  Start(GetParam().scene, GetParam().machineType, 80);
  for (int s = 0; s < 120 && !Called("pauseMachine"); ++s) Second(12);
  ASSERT_TRUE(Called("pauseMachine")) << "the runner never reached the finish";
  for (int s = 0; s < 2; ++s) Second(0);  // the machine paused: the camera glides in
  tw.Seconds(1.5);                        // the fireworks are up

  const glm::vec2 screen(1280, 720);
  const fe::Scene& scene = tw.world.activeScene();
  const fe::FrameSetup frame = fe::BuildFrame(scene, screen);
  const fe::UiFrame ui = fe::BuildUi(scene, screen, frame, {});
  auto rectOf = [&](const std::string& path) {
    for (const fe::UiItem& it : ui.items)
      if (it.kind == fe::UiItem::kRect && it.object->path() == path) return it.px;
    return glm::vec4(-1);
  };
  const glm::vec4 rank = rectOf("CanvasMain/RankPage");
  ASSERT_GT(rank.z, 0) << "the rank page shows";
  for (const char* other :
       {"CanvasMain/dialogExitRank", "CanvasMain/speedSetting", "CanvasMain/poDuSetting",
        "CanvasMain/resistanceSetting", "CanvasMain/MiniMap/Map0", "CanvasMain/MiniMap/Map1", "CanvasMain/MiniMap/Map2",
        "CanvasMain/MiniMap/Map3", "CanvasMain/MiniMap/Map4", "CanvasMain/buttonBack"}) {
    const glm::vec4 r = rectOf(other);
    if (r.z > 0) {
      EXPECT_FALSE(Overlap(rank, r)) << "the rank page covers " << other;
    }
  }
  // What the camera shows of the finish, and whether a panel covers it.
  const glm::mat4 vp = frame.proj * frame.view;
  auto shown = [&](glm::vec3 world, const std::string& what) {
    glm::vec2 at;
    if (!fe::WorldToScreen(vp, world, screen, at) || at.x < 0 || at.y < 0 || at.x >= screen.x || at.y >= screen.y) {
      ADD_FAILURE() << what << " is out of the camera's view";
      return;
    }
    for (const fe::UiItem& it : ui.items) {
      if (it.kind != fe::UiItem::kRect || it.color.a <= 0.3f || at.x < it.px.x || at.y < it.px.y ||
          at.x >= it.px.x + it.px.z || at.y >= it.px.y + it.px.w)
        continue;
      // A runner's own name label may sit on it; the screen's panels may not.
      bool label = false;
      for (const fe::SceneObject* o = it.object; o; o = o->parent())
        if (auto* c = o->GetComponent<fe::Canvas>()) label = c->renderMode == "world";
      if (!label) ADD_FAILURE() << what << " is under " << it.object->path();
    }
  };
  const glm::vec3 runner = tw.Find("DollyCart1/Role")->transform().position();
  for (float h : {0.3f, 1.0f, 1.6f}) shown(runner + glm::vec3(0, h, 0), "the runner at " + std::to_string(h) + " m");
  int bursts = 0;
  for (auto* o : scene.AllObjects())
    if (o->GetComponent<fe::ParticleBurst>() && o->activeInHierarchy()) {
      ++bursts;
      shown(o->transform().position(), o->path());
    }
  EXPECT_EQ(bursts, 3) << "the fireworks are going off";
}

INSTANTIATE_TEST_SUITE_P(Courses, FinishView, ::testing::ValuesIn(course_test::CoursesAndMachines()),
                         course_test::CaseName);

}  // namespace
