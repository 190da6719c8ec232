// The end of a race as the player sees it on every course and machine type:
// the rank page, the result dialog and the machine's controls all in view
// without covering one another, and the celebrating runner and the fireworks
// in view beside them.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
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

// The finish arch never sits on the camera: from the approach to the end of
// the celebration no part of it drawn in view is cut by the near plane (the
// inside of a post or the banner filling the screen). The fireworks over it
// are no part of it: their sparks fly round the camera.
TEST_P(FinishView, TheArchIsNeverCutByTheNearPlane) {
  Start(GetParam().scene, GetParam().machineType, 400);
  const fe::SceneObject* arch = tw.Find("FinishLine/Arch");
  ASSERT_NE(arch, nullptr);
  std::map<std::string, fe::MeshData> meshes;
  std::set<std::string> cut;
  int looked = 0, after = -1;
  float nearest = 1e9f;  // the camera's distance to the arch's nearest corner
  for (int s = 0; s < 160 && after < 12; ++s) {
    const bool paused = Called("pauseMachine");
    if (paused && after < 0) after = 0;
    if (after >= 0) ++after;
    distance += paused ? 0 : 12 / 3.6;
    ++elapsed;
    Reading(paused ? 0 : 12);
    // From the last 60 m on, every third frame.
    for (int f = 0; f < 20; ++f) {
      tw.Frames(3);
      if (distance < 400 - 60) continue;
      const fe::FrameSetup frame = fe::BuildFrame(tw.world.activeScene(), {1280, 720});
      const glm::mat4 vp = frame.proj * frame.view;
      for (const fe::DrawItem& d : frame.items) {
        bool below = false;
        for (const fe::SceneObject* o = &d.renderer->gameObject(); o && !below; o = o->parent()) below = o == arch;
        if (!below) continue;
        ++looked;
        auto it = meshes.find(d.mesh.key);
        if (it == meshes.end()) it = meshes.emplace(d.mesh.key, fe::BuildMesh(*d.renderer, nullptr)).first;
        glm::vec3 lo(1e9f), hi(-1e9f);
        bool front = false, behind = false;
        for (const glm::vec3& p : it->second.positions) {
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
          const glm::vec4 c = vp * d.model * glm::vec4(p, 1);
          (c.z < -c.w ? behind : front) = true;
        }
        for (const glm::vec3& p : it->second.positions)
          nearest = std::min(nearest, glm::distance(glm::vec3(d.model * glm::vec4(p, 1)), frame.cameraPosition));
        if (front && behind && !fe::BoxOutsideView(vp * d.model, lo, hi))
          cut.insert(d.renderer->gameObject().path() + " at " + std::to_string(s) + " s");
      }
    }
  }
  EXPECT_GE(after, 0) << "the runner never reached the finish";
  EXPECT_GT(looked, 0) << "the arch was never drawn";
  EXPECT_TRUE(cut.empty()) << "cut by the near plane: " << testing::PrintToString(cut);
  std::printf("%s type %s: the camera came within %.2f m of the arch\n", GetParam().scene.c_str(),
              GetParam().machineType, nearest);
}

INSTANTIATE_TEST_SUITE_P(Courses, FinishView, ::testing::ValuesIn(course_test::CoursesAndMachines()),
                         course_test::CaseName);

}  // namespace
