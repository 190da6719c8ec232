// The screens round the workouts: home, the sample bridge screen and the
// frame-rate label.
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/path/PathCart.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Gui.h"
#include "game/GameTest.h"
#include "game/course/DollyCartEndEffect.h"
#include "game/course/RoleManager.h"
#include "game/scenes/Cube.h"
#include "game/scenes/HomeSceneFreeCamera.h"
#include "game/scenes/ShowFPS.h"
#include "game/scenes/TestUI.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// Plays the screens outside the workouts the way a person or the host would, through a world that
// loads the game's own scenes. Each fixture test loads a scene, runs a frame so its components
// settle, then presses a button or key or sends a host message, and runs another frame before it
// reads the result. Results are read from the scene's objects, the recorded host calls or the
// application's quit flag. The frame-rate label at the end uses no fixture: it checks the text
// rule by itself first, then the same rule in a small world of its own.
class SideScreens : public fe::test::GameTest {
 protected:
  TestWorld tw;
  void PressGui(const std::string& caption) {
    // The press is only asked for here; the two frames after it let the GUI take it, so callers
    // can check the outcome at once.
    fe::GuiSystem::Of(tw.world)->PressNext(caption);
    tw.Frames(2);
  }
};

TEST_F(SideScreens, EachHomeButtonOpensItsBuildIndexAndNoneTheLoadingScene) {
  // The game scenes' build indices: 7 and 8 are the home and sample screens.
  const int games[] = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13};
  for (int k : games) {
    SCOPED_TRACE(k);
    // A click leaves the home scene, so every pass loads it again.
    ASSERT_TRUE(tw.Load("Home"));
    tw.Frames(1);
    auto* home = tw.Find("CanvasHome")->GetComponent<HomeSceneFreeCamera>();
    ASSERT_EQ(home->buttons.size(), 13u) << "a place per build index from 1 to the last game scene";
    // Build index n sits at place n - 1, so screens 7 and 8 are the empty places 6 and 7.
    for (int screen : {7, 8}) EXPECT_FALSE(home->buttons[screen - 1]) << "no button for the side screen " << screen;
    // The object's name carries the build index itself, not the place in the list: Button9 is at
    // place 8.
    ASSERT_TRUE(tw.Find("CanvasHome/Buttons/Button" + std::to_string(k))->GetComponent<fe::Button>()->Click());
    tw.Frames(1);
    EXPECT_EQ(tw.world.activeScene().buildIndex(), k);
  }
}

TEST_F(SideScreens, TheSampleScreenColoursTheCubeAndCallsTheHostWithTheLastColour) {
  ASSERT_TRUE(tw.Load("Sample"));
  tw.Frames(1);
  auto* cube = tw.Find("Cube")->GetComponent<Cube>();
  // Looks the colour up at each call, so a check after a frame never compares an old copy.
  auto color = [&] { return tw.Find("Cube")->GetComponent<fe::MeshRenderer>()->color; };
  PressGui("Show Main With Color");
  EXPECT_EQ(tw.host->calls, std::vector<std::string>{"showMainActivity "}) << "the empty colour before any";
  PressGui("Blue");
  EXPECT_EQ(color(), (fe::Color{0, 0, 1, 1}));
  PressGui("Show Main With Color");
  EXPECT_EQ(tw.host->calls.back(), "showMainActivity blue");
  // Names match by exact case: "red" colours the cube, while "Red" and the empty name give black.
  // Even then the name is kept as the last colour.
  struct Case {
    const char* name;
    fe::Color color;
  } cases[] = {
      {"red", {1, 0, 0, 1}}, {"yellow", {1, 235.f / 255, 4.f / 255, 1}}, {"Red", {0, 0, 0, 1}}, {"", {0, 0, 0, 1}}};
  for (const auto& c : cases) {
    tw.Send("ChangeColor", c.name, "Cube");
    tw.Frames(1);
    EXPECT_EQ(color(), c.color) << c.name;
    EXPECT_EQ(cube->lastColor(), c.name);
  }
  // A reference to the label's own text, so lines added by later presses show up in it without
  // another lookup.
  const std::string& log = tw.Find("CanvasSample/text")->GetComponent<fe::Text>()->text;
  EXPECT_NE(log.find("Chancing Color to blue\n"), std::string::npos);
  // A failing host is written to the screen's log.
  tw.host->fail = true;
  PressGui("Show Main With Color");
  EXPECT_NE(log.find("Exception during showHostMainWindow\nhost failure for the test\n"), std::string::npos) << log;
}

TEST_F(SideScreens, TheSamplesBackKeyQuitsOnlyOnAndroid) {
  for (const auto platform : {fe::Platform::Desktop, fe::Platform::Android}) {
    // Clears the quit flag of the pass before. It must come before the platform is set, because it
    // replaces that setting too.
    tw.world.app() = fe::Application{};
    tw.world.app().platform = platform;
    ASSERT_TRUE(tw.Load("Sample"));
    tw.world.input().PressKey("Escape");
    tw.Frames(1);
    EXPECT_EQ(tw.world.app().quitRequested, platform == fe::Platform::Android);
  }
}

TEST_F(SideScreens, TheDebugScreenIsHiddenFromPlayersAndF3ShowsIt) {
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  tw.Frames(1);
  const char* controls[] = {"CanvasTest/button切换运动模式", "CanvasTest/buttonRank", "CanvasTest/buttonEnd",
                            "CanvasMain/buttonTest"};
  for (const char* c : controls) EXPECT_FALSE(tw.Find(c)->activeSelf()) << c;
  tw.world.input().PressKey("F3");
  tw.Frames(1);
  for (const char* c : controls) EXPECT_TRUE(tw.Find(c)->activeSelf()) << c;
}

TEST_F(SideScreens, TheDebugButtonsSwitchTheModelToggleTheRankPageAndPlaceTheFinish) {
  // Set before the load, so the debug controls are already active when the first click needs them.
  TestUI::debugUi = true;
  ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
  tw.Frames(1);
  // A failed assertion in here leaves only this lambda; the test itself goes on to its next check.
  auto click = [&](const char* path) {
    ASSERT_TRUE(tw.Find(path)->GetComponent<fe::Button>()->Click()) << path;
    tw.Frames(1);
  };
  auto* role = tw.Find("DollyCart1/Role")->GetComponent<RoleManager>();
  const int model = role->showIndex;
  click("CanvasTest/button切换运动模式");
  EXPECT_EQ(role->showIndex, model + 1) << "the next model";
  fe::SceneObject* rank = tw.Find("CanvasMain/RankPage");
  ASSERT_FALSE(rank->activeSelf());
  click("CanvasTest/buttonRank");
  EXPECT_TRUE(rank->activeSelf());
  click("CanvasTest/buttonRank");
  EXPECT_FALSE(rank->activeSelf());
  // In a race the finish goes just ahead of the runner.
  tw.Send("ReceiveSceneInfo", R"({"endPoint":true,"pointDistance":1000})");
  tw.Frames(1);
  // Guards the dereferences below: the marker has a path only once the race order has arrived.
  ASSERT_TRUE(DollyCartEndEffect::_this && DollyCartEndEffect::_this->pathCart);
  auto* marker = DollyCartEndEffect::_this->pathCart.get();
  auto* runner = tw.Find("DollyCart1")->GetComponent<fe::PathCart>();
  click("CanvasTest/buttonEnd");
  EXPECT_GT(marker->position.get(), runner->position.get()) << "placed ahead of the runner";
  EXPECT_LT(marker->position.get(), runner->position.get() + 50);
}

// Halves go to the even number: 1 / 0.4 = 2.5 gives 2 and 1 / 2 = 0.5 gives 0. A frame time of 0
// gives 0 as well, with no division by it.
TEST(FrameRateLabel, StartsHighSettlesAndRoundsHalvesToEven) {
  struct Case {
    float smoothed;
    const char* label;
  } cases[] = {{1.f / 60, "FPS: 60"}, {0.4f, "FPS: 2"}, {2.f, "FPS: 0"}, {0.1f / 60, "FPS: 600"}, {0, "FPS: 0"}};
  for (const auto& c : cases) EXPECT_EQ(ShowFPS::LabelFor(c.smoothed), c.label) << c.smoothed;
  TestWorld tw;
  tw.LoadJson(R"({"name":"F","objects":[{"name":"ShowFPS","components":[{"type":"ShowFPS"}]}]})");
  auto* fps = tw.Find("ShowFPS")->GetComponent<ShowFPS>();
  tw.Frames(1);
  EXPECT_EQ(ShowFPS::LabelFor(fps->smoothedFrameTime()), "FPS: 600") << "ten times the rate on the first frame";
  tw.Frames(60);
  // The average only nears 1/60 s. If each frame closes a tenth of the gap, 0.9^61 or about 0.16%
  // is left, which reads as 60.1 and fits the margin.
  EXPECT_NEAR(1 / fps->smoothedFrameTime(), 60, 0.2);
  EXPECT_EQ(fe::GuiSystem::Of(tw.world)->lastPass().back().text, "FPS: 60");
  tw.world.input().PressKey("F2");
  tw.Frames(2);
  EXPECT_FALSE(fps->shown) << "F2 hides it";
  EXPECT_TRUE(fe::GuiSystem::Of(tw.world)->lastPass().empty());
}

}  // namespace
