// A start button that gives way to pause and back, made in the scene.
#include <gtest/gtest.h>

#include "engine/ui/ShowOnClick.h"
#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// Checks a component that shows and hides the scene objects in its lists when a button is clicked.
// Each test loads a scene from JSON and steps one frame before acting, then reads activeSelf or
// the log. The button is the one on the component's own object unless the scene links another.
TEST(ShowOnClick, EachClickShowsAndHidesWhatTheSceneLinks) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"Flow","objects":[
    {"name":"Start","components":[{"type":"Button"},{"type":"ShowOnClick","show":["Pause"],"hide":["Start"]}]},
    {"name":"Pause","active":false,"components":[{"type":"Button"},{"type":"ShowOnClick","show":["Start"],"hide":["Pause"]}]}]})"));
  tw.Frames(1);
  SceneObject* start = tw.Find("Start");
  SceneObject* pause = tw.Find("Pause");
  ASSERT_TRUE(start->GetComponent<Button>()->Click());
  EXPECT_FALSE(start->activeSelf());
  EXPECT_TRUE(pause->activeSelf());
  // Pause was loaded inactive, so its component must be listening by the time Start's click shows
  // it; no frame is stepped in between.
  ASSERT_TRUE(pause->GetComponent<Button>()->Click());
  EXPECT_TRUE(start->activeSelf());
  EXPECT_FALSE(pause->activeSelf());
  start->GetComponent<Button>()->onClick.Invoke();  // code presses it too (the countdown does)
  EXPECT_TRUE(pause->activeSelf());
}

TEST(ShowOnClick, WithoutAButtonItSaysSoAndDoesNothing) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"Flow","objects":[{"name":"Plain","components":[{"type":"ShowOnClick"}]}]})"));
  tw.Frames(1);
  EXPECT_TRUE(tw.Logged("no button linked or on this object"));
}

TEST(ShowOnClick, ItMayListenToAButtonElsewhere) {
  test::TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"Flow","objects":[
    {"name":"Start","components":[{"type":"Button"}]},{"name":"Pause","active":false},
    {"name":"Flow","components":[{"type":"ShowOnClick","button":"Start","show":["Pause"],"hide":["Start"]}]}]})"));
  tw.Frames(1);
  // The object with the component has no button of its own, so only the link to Start can carry
  // this click.
  ASSERT_TRUE(tw.Find("Start")->GetComponent<Button>()->Click());
  EXPECT_TRUE(tw.Find("Pause")->activeSelf());
  EXPECT_FALSE(tw.Find("Start")->activeSelf());
}

}  // namespace
}  // namespace fe
