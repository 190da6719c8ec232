// The runners' name labels as the workout screen shows them during a race
// on every course and machine type: readable, none over the screen's panels
// or cut by its edges, and never one over another: where the field bunches
// the farther ones stack above the nearer or are left out.
#include <gtest/gtest.h>

#include <map>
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
    auto labelOf = [](const fe::UiItem& it) -> const fe::SceneObject* {
      for (const fe::SceneObject* o = it.object; o; o = o->parent())
        if (auto* c = o->GetComponent<fe::Canvas>()) return c->renderMode == "world" ? o : nullptr;
      return nullptr;
    };
    auto overlap = [](glm::vec4 a, glm::vec4 b) {
      return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
    };
    std::string faults;
    // Each label shown: who, and the rectangle its plate and text take.
    std::map<const fe::SceneObject*, std::pair<std::string, glm::vec4>> shown;
    for (const fe::UiItem& it : ui.items) {
      const fe::SceneObject* label = labelOf(it);
      if (!label) continue;
      auto [at, fresh] = shown.try_emplace(label, "", it.px);
      glm::vec4& box = at->second.second;
      if (!fresh) {
        const glm::vec2 lo = glm::min(glm::vec2(box), glm::vec2(it.px)),
                        hi = glm::max(glm::vec2(box) + glm::vec2(box.z, box.w),
                                      glm::vec2(it.px) + glm::vec2(it.px.z, it.px.w));
        box = {lo, hi - lo};
      }
      if (it.kind != fe::UiItem::kText) continue;
      const std::string who = it.runs.front().text;
      at->second.first = who;
      const glm::vec4 r = it.px;
      if (it.fontPx < kReadablePx) faults += "\n  " + who + " is " + std::to_string(it.fontPx) + " px";
      if (r.x < 0 || r.y < 0 || r.x + r.z > screen.x || r.y + r.w > screen.y)
        faults += "\n  " + who + " is cut by the screen's edge";
      for (const fe::UiItem& panel : ui.items)
        if (!labelOf(panel) && panel.kind == fe::UiItem::kRect && panel.color.a > 0.05f && overlap(r, panel.px))
          faults += "\n  " + who + " lies over " + panel.object->path();
    }
    for (auto a = shown.begin(); a != shown.end(); ++a)
      for (auto b = std::next(a); b != shown.end(); ++b)
        if (overlap(a->second.second, b->second.second))
          faults += "\n  " + a->second.first + " and " + b->second.first + " overlap";
    labelsSeen += shown.size();
    return faults;
  }
  size_t labelsSeen = 0;  // over every look, so that leaving all out fails
};

TEST_P(NameLabels, ReadableClearOfThePanelsAndNeverOneOverAnother) {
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
  EXPECT_GE(labelsSeen, 12u) << "the labels are thinned, not all left out";
}

INSTANTIATE_TEST_SUITE_P(Courses, NameLabels, ::testing::ValuesIn(course_test::CoursesAndMachines()),
                         course_test::CaseName);

}  // namespace
