// The runners' name labels as the workout screen shows them during a race
// on every course and machine type: readable, none over the screen's panels
// or cut by its edges, and where two meet the farther one fades.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "game/GameTest.h"
#include "game/course/CourseCases.h"
#include "game/course/CourseRace.h"

namespace {

constexpr float kReadablePx = 14;

using Case = course_test::CourseAndMachine;

class NameLabels : public course_test::CourseRace<fe::test::GameTestWithParam<Case>> {
 protected:
  // What is wrong with the labels on the screen now.
  std::string Faults() {
    const glm::vec2 screen(1280, 720);
    const fe::Scene& scene = tw.world.activeScene();
    const fe::UiFrame ui = fe::BuildUi(scene, screen, fe::BuildFrame(scene, screen), {});
    auto isLabel = [](const fe::UiItem& it) {
      for (const fe::SceneObject* o = it.object; o; o = o->parent())
        if (auto* c = o->GetComponent<fe::Canvas>()) return c->renderMode == "world";
      return false;
    };
    auto overlap = [](glm::vec4 a, glm::vec4 b) {
      return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    std::string faults;
    std::vector<glm::vec4> solid;
    for (const fe::UiItem& it : ui.items) {
      if (!isLabel(it) || it.kind != fe::UiItem::kText) continue;
      const std::string who = it.runs.front().text;
      const glm::vec4 r = it.px;
      if (it.fontPx < kReadablePx) faults += "\n  " + who + " is " + std::to_string(it.fontPx) + " px";
      if (r.x < 0 || r.y < 0 || r.x + r.z > screen.x || r.y + r.w > screen.y)
        faults += "\n  " + who + " is cut by the screen's edge";
      for (const fe::UiItem& panel : ui.items)
        if (!isLabel(panel) && panel.kind == fe::UiItem::kRect && panel.color.a > 0.05f && overlap(r, panel.px))
          faults += "\n  " + who + " lies over " + panel.object->path();
      if (it.runs.front().color.a < 1) continue;  // faded
      for (glm::vec4 s : solid)
        if (overlap(r, s)) faults += "\n  " + who + " overlaps another label, neither faded";
      solid.push_back(r);
    }
    return faults;
  }
};

TEST_P(NameLabels, ReadableClearOfThePanelsAndFadedWhereTheyMeet) {
  Start(GetParam().scene, GetParam().machineType, 3000);
  std::string faults;
  // The field bunched up at the start, then strung out along the course.
  for (int second = 1; second <= 60; ++second) {
    Second(second < 20 ? 8 : 14);
    if (second % 5 == 0) {
      const std::string now = Faults();
      if (!now.empty()) faults += "\nafter " + std::to_string(second) + " s:" + now;
    }
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

INSTANTIATE_TEST_SUITE_P(Courses, NameLabels, ::testing::ValuesIn(course_test::CoursesAndMachines()),
                         course_test::CaseName);

}  // namespace
