// The workout canvas at its 1280x720 reference: everything on screen, buttons
// captioned and apart, text large enough to read on a running machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/GameTest.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// Rects hold x and y of a corner in x and y, width in z and height in w. The comparisons are
// strict, so rects that merely touch do not overlap: one from 0 to 100 and one starting at 100 are
// apart.
bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// One state of the screen: what is shown on top of the load state, what is
// hidden, and whether the shown part is a modal layer over the rest.
struct ScreenState {
  const char* name;
  const char* show;
  std::vector<const char*> hide;
  bool modal;
};

// Brings the stadium scene into one screen state before each test: load, step a frame, then show
// and hide parts by path. The tests then look at whatever is visible below CanvasMain, so a new
// state needs just another entry in the list at the end.
class WorkoutCanvasLayout : public fe::test::GameTestWithParam<ScreenState> {
 protected:
  void SetUp() override {
    fe::test::GameTestWithParam<ScreenState>::SetUp();
    ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
    tw.Frames(1);
    const ScreenState& st = GetParam();
    // An empty path means the state adds nothing to what the scene shows after loading.
    if (*st.show) tw.Find(st.show)->SetActive(true);
    for (const char* h : st.hide) tw.Find(h)->SetActive(false);
    canvas = tw.Find("CanvasMain");
    // The tests use the canvas without checking it; a fatal failure in SetUp keeps their bodies
    // from running.
    ASSERT_NE(canvas, nullptr);
  }
  // Widgets below CanvasMain that are on screen now.
  template <class T>
  std::vector<T*> Shown() {
    return canvas->GetComponentsInChildren<T>();
  }

  TestWorld tw;
  // Points into the scene held by tw and is not owned here.
  fe::SceneObject* canvas = nullptr;
};

TEST_P(WorkoutCanvasLayout, ShownRectsStayOnTheReferenceScreen) {
  for (auto* rt : Shown<fe::RectTransform>()) {
    // z and w are sizes, so the right and bottom edges are x + z and y + w.
    const glm::vec4 r = rt->CanvasRect();
    const std::string path = rt->gameObject().path();
    EXPECT_GE(r.x, 0) << path;
    EXPECT_GE(r.y, 0) << path;
    EXPECT_LE(r.x + r.z, 1280) << path;
    EXPECT_LE(r.y + r.w, 720) << path;
  }
}

TEST_P(WorkoutCanvasLayout, ShownButtonsAreCaptionedAndDoNotOverlap) {
  // Only the buttons a person can reach: a modal layer covers the rest.
  const ScreenState& st = GetParam();
  // In a modal state a button counts if its path begins with that of the shown layer; otherwise
  // each visible button counts.
  std::vector<fe::Button*> buttons;
  for (auto* b : Shown<fe::Button>())
    if (!st.modal || b->gameObject().path().starts_with(st.show)) buttons.push_back(b);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const std::string path = buttons[i]->gameObject().path();
    auto* caption = buttons[i]->gameObject().GetComponentInChildren<fe::Text>();
    ASSERT_NE(caption, nullptr) << path;
    EXPECT_FALSE(caption->PlainText().empty()) << path;
    auto* rt = buttons[i]->GetComponent<fe::RectTransform>();
    // Fatal, because the size and overlap checks below read through this pointer.
    ASSERT_NE(rt, nullptr) << path;
    EXPECT_GE(rt->size.x, 44) << path << ": too small to hit while running";
    EXPECT_GE(rt->size.y, 44) << path << ": too small to hit while running";
    // Starting at i + 1 compares each pair once and no button with itself: four buttons make six
    // comparisons.
    for (size_t k = i + 1; k < buttons.size(); ++k) {
      auto* other = buttons[k]->GetComponent<fe::RectTransform>();
      EXPECT_FALSE(Overlap(rt->CanvasRect(), other->CanvasRect()))
          << path << " overlaps " << buttons[k]->gameObject().path();
    }
  }
}

TEST_P(WorkoutCanvasLayout, ShownTextIsLargeEnoughToRead) {
  // Unlike the button test, this one makes no exception for modal states: text behind an open
  // dialog is held to the same minimum.
  for (auto* t : Shown<fe::Text>()) EXPECT_GE(t->fontSize, 18) << t->gameObject().path();
}

INSTANTIATE_TEST_SUITE_P(Screens, WorkoutCanvasLayout,
                         ::testing::Values(ScreenState{"AtLoad", "", {}, false},
                                           ScreenState{"ResistanceMachine",
                                                       "CanvasMain/resistanceSetting",
                                                       {"CanvasMain/speedSetting", "CanvasMain/poDuSetting"},
                                                       false},
                                           ScreenState{
                                               "Running", "CanvasMain/buttonPause", {"CanvasMain/buttonStart"}, false},
                                           ScreenState{"ExitDialog", "CanvasMain/dialogExit", {}, true},
                                           ScreenState{"Countdown", "CanvasMain/countdown", {}, true},
                                           ScreenState{"RankDialog", "CanvasMain/dialogExitRank", {}, true},
                                           ScreenState{"RankPage", "CanvasMain/RankPage", {}, false},
                                           ScreenState{"Workout", "CanvasMain/Workout/Panel", {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A workout's step panel, shown over a running workout, covers none of the
// screens' other panels and buttons (the endless scenes' power-up bar too).
class WorkoutPanelPlace : public fe::test::GameTestWithParam<const char*> {};

TEST_P(WorkoutPanelPlace, KeepsClearOfTheOtherPanels) {
  TestWorld tw;
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(1);
  fe::SceneObject* panel = tw.Find("CanvasMain/Workout/Panel");
  ASSERT_NE(panel, nullptr);
  panel->SetActive(true);
  const glm::vec4 mine = panel->GetComponent<fe::RectTransform>()->CanvasRect();
  int looked = 0;
  for (auto* o : tw.world.activeScene().AllObjects()) {
    auto* rt = o->GetComponent<fe::RectTransform>();
    if (!rt || !o->activeInHierarchy() || o->path().starts_with("CanvasMain/Workout")) continue;
    if (!o->GetComponent<fe::Image>() && !o->GetComponent<fe::Button>()) continue;
    const glm::vec4 r = rt->CanvasRect();
    if (r.z >= 1280 || r.w >= 720) continue;  // a whole-screen layer
    ++looked;
    EXPECT_FALSE(Overlap(mine, r)) << "the step panel covers " << o->path();
  }
  EXPECT_GT(looked, 5);
}

INSTANTIATE_TEST_SUITE_P(Scenes, WorkoutPanelPlace, ::testing::Values("S1_OlympicStadium", "S7_BoatOld"));

}  // namespace
