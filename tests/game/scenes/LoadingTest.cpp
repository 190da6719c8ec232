// The loading scene: the scene the host asked for loads in the background
// while the page shows the progress; a load that fails leaves the host a
// scene whose orders work.
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "game/GameTest.h"
#include "game/host/ReceiveMobelData.h"
#include "game/scenes/LoadingPage.h"
#include "game/scenes/TestLoad.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

TEST(LoadingProgress, ThePercentRunsOverTheFirstTenthOfTheEnginesProgress) {
  struct Case {
    float p;
    const char* percent;
    float page;
  } cases[] = {{0, "0%", 0}, {0.05f, "50%", 0.5f}, {0.1f, "100%", 1}, {0.3f, "100%", 1}, {0.9f, "100%", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(TestLoad::PercentFor(c.p), c.percent) << c.p;
    EXPECT_FLOAT_EQ(TestLoad::PageValueFor(c.p), c.page) << c.p;
  }
}

class Loading : public fe::test::GameTest {
 protected:
  std::string Percent(TestWorld& w) { return w.Find("CanvasLoading/TextBFB")->GetComponent<fe::Text>()->text; }
};

TEST_F(Loading, WithNothingAskedForTheLoadingSceneStays) {
  TestWorld tw;
  ASSERT_TRUE(tw.Load("Loading"));
  tw.Frames(30);
  EXPECT_EQ(tw.world.activeScene().name(), "Loading");
  EXPECT_EQ(Percent(tw), "0%");
}

TEST_F(Loading, TheAskedSceneReplacesItOnceTheEnginesProgressReachesNineTenths) {
  TestWorld tw;
  ReceiveMobelData::jumpToIndex = 2;
  ASSERT_TRUE(tw.Load("Loading"));
  std::vector<std::string> seen;
  for (int f = 0; f < 10 && tw.world.activeScene().name() == "Loading"; ++f) {
    seen.push_back(Percent(tw));
    tw.Frames(1);
  }
  EXPECT_EQ(tw.world.activeScene().name(), "S2_Demo_Scene_Lake");
  ASSERT_GE(seen.size(), 3u) << "the page shows for some frames";
  EXPECT_EQ(seen.front(), "0%");
  EXPECT_EQ(seen.back(), "100%") << "100% reads before the scene is let in";
  EXPECT_TRUE(tw.Logged("TestLoad CanvasLoading: 0.9"));
}

TEST_F(Loading, AFailedLoadLeavesTheHostAScene) {
  TestWorld tw(fe::WorldOptions{.contentDir = FITGAME_TEST_FIXTURES "/loading"});
  ReceiveMobelData::jumpToIndex = 1;  // "Broken"
  ASSERT_TRUE(tw.Load("Loading"));
  tw.Frames(6);
  EXPECT_EQ(tw.world.activeScene().name(), "Loading");
  EXPECT_TRUE(tw.Logged("the scene at build index 1 did not load"));
  // The host asks for another scene, which comes.
  tw.Send("LoadSceneByIndex", "2");
  tw.Frames(8);
  EXPECT_EQ(tw.world.activeScene().name(), "Small");
  // And from any scene the host can end the game.
  tw.Send("CloseAndCheckout", "");
  tw.Frames(1);
  EXPECT_EQ(tw.host->calls.back(), "stopMachine");
  EXPECT_TRUE(tw.world.app().quitRequested);
}

// The host orders again while the page still loads: the new loading page
// replaces the old one, whose load nobody can let in any more. It must not
// stay with the engine (with the whole scene it built) for the rest of the run.
TEST_F(Loading, AnOrderWhileLoadingLeavesNoLoadBehind) {
  TestWorld tw(fe::WorldOptions{.contentDir = FITGAME_TEST_FIXTURES "/loading"});
  ReceiveMobelData::jumpToIndex = 2;  // "Small"
  ASSERT_TRUE(tw.Load("Loading"));
  tw.Frames(1);
  ASSERT_EQ(tw.world.scenes().loadsInFlight(), 1);
  tw.Send("LoadSceneByIndex", "2");
  tw.Frames(8);
  EXPECT_EQ(tw.world.activeScene().name(), "Small");
  EXPECT_EQ(tw.world.scenes().loadsInFlight(), 0);
}

TEST_F(Loading, ThePageDrivesTheCarAndGrowsTheTreesASecondAfterEachReport) {
  TestWorld tw;
  ASSERT_TRUE(tw.Load("Loading"));
  auto* page = tw.Find("CanvasLoading")->GetComponent<LoadingPage>();
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(page->allTree.size(), 10u);
  EXPECT_EQ(page->slider.get(), tw.Find("CanvasLoading/slider")->GetComponent<fe::Slider>());
  EXPECT_EQ(page->slider2.get(), tw.Find("CanvasLoading/slider2")->GetComponent<fe::Slider>());
  fe::SceneObject* car = page->car.get();
  ASSERT_FALSE(car->activeSelf()) << "hidden until the first report";
  page->SetSliderValue(0.35f);
  EXPECT_TRUE(car->activeSelf());
  EXPECT_EQ(car->transform().position(), page->carStartPos->transform().position());
  tw.Seconds(0.95);
  EXPECT_FLOAT_EQ(page->slider->value(), 0) << "a report takes effect a second later";
  tw.Seconds(1.1);
  EXPECT_FLOAT_EQ(page->slider->value(), 0.35f);
  EXPECT_FLOAT_EQ(page->slider2->value(), 0.35f);
  for (size_t i = 0; i < 10; ++i)
    EXPECT_EQ(page->allTree[i]->transform().localScale().x > 0, i < 3) << "tree " << i << ": i < 0.35 x 10 - 1";
  const glm::vec3 stop = page->carStopPos->transform().position(), end = page->carEndPos->transform().position();
  EXPECT_LT(glm::length(car->transform().position() - (stop + 0.35f * (end - stop))), 0.01f);
  // A later report never sends the car back to its start.
  page->SetSliderValue(1);
  tw.Seconds(2.2);
  EXPECT_LT(glm::length(car->transform().position() - end), 0.01f);
  for (size_t i = 0; i < 10; ++i) EXPECT_EQ(page->allTree[i]->transform().localScale().x > 0, i < 9) << i;
}

}  // namespace
