#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "game/GameTest.h"
#include "game/course/CameraClearView.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// A camera 8 m behind a runner at the origin; a tree that can stand in the
// way, and a robot that can come to the camera.
class CameraClearViewTest : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[
      {"name":"Cam","tag":"MainCamera","position":[0,2,-8],"components":[{"type":"Camera"}]},
      {"name":"Runner"},
      {"name":"Scenery","children":[{"name":"Tree","position":[20,0,0],"children":[
        {"name":"Trunk","position":[0,1,0],"components":[{"type":"MeshRenderer","mesh":"cylinder","size":[0.4,2,0.4]}]},
        {"name":"Crown","position":[0,3,0],"components":[{"type":"MeshRenderer","mesh":"sphere","size":[3,2,3],
          "color":"#33aa33cc"}]}]}]},
      {"name":"Robot","position":[30,0,0],"components":[{"type":"CharacterControl","canvasName":"Robot/Label"}],"children":[
        {"name":"Body","position":[0,1,0],"components":[{"type":"MeshRenderer","mesh":"box","size":[0.4,1.6,0.3]}]},
        {"name":"Label","position":[0,2.3,0],"components":[{"type":"Canvas","renderMode":"world"}]}]},
      {"name":"View","components":[{"type":"CameraClearView","target":"Runner","containers":["Scenery"],
        "fadedAlpha":0.2,"fadeSpeed":4}]}]})"));
    tw.Frames(1);
    view = tw.Find("View")->GetComponent<CameraClearView>();
  }
  fe::MeshRenderer* Renderer(const char* path) { return tw.Find(path)->GetComponent<fe::MeshRenderer>(); }

  TestWorld tw;
  CameraClearView* view = nullptr;
};

TEST_F(CameraClearViewTest, WhatStandsInTheWayFadesAndComesBackAsItWas) {
  EXPECT_EQ(view->FadeOf(tw.Find("Scenery/Tree")), 0);
  EXPECT_EQ(view->FadeOf(tw.Find("Scenery")), -1) << "a container is no unit";
  tw.Find("Scenery/Tree")->transform().setPosition({0.3f, 0, -4});  // on the line to the runner
  tw.Seconds(0.125);
  EXPECT_NEAR(view->FadeOf(tw.Find("Scenery/Tree")), 0.5f, 0.05f) << "it fades over a quarter of a second";
  tw.Seconds(0.5);
  EXPECT_FLOAT_EQ(view->FadeOf(tw.Find("Scenery/Tree")), 1);
  EXPECT_FLOAT_EQ(Renderer("Scenery/Tree/Trunk")->color.a, 0.2f) << "the whole tree, trunk too";
  EXPECT_NEAR(Renderer("Scenery/Tree/Crown")->color.a, 0.8f * 0.2f, 1e-3f) << "relative to its own alpha";

  tw.Find("Scenery/Tree")->transform().setPosition({6, 0, -4});  // beside the line, clear of it
  tw.Seconds(0.5);
  EXPECT_EQ(view->FadeOf(tw.Find("Scenery/Tree")), 0);
  EXPECT_FLOAT_EQ(Renderer("Scenery/Tree/Trunk")->color.a, 1);
  EXPECT_NEAR(Renderer("Scenery/Tree/Crown")->color.a, 0.8f, 1e-3f) << "back to the scene's own alpha";
}

TEST_F(CameraClearViewTest, ARobotAtTheCameraIsNotDrawnNorItsName) {
  auto* label = tw.Find("Robot/Label")->GetComponent<fe::Canvas>();
  tw.Find("Robot")->transform().setPosition({0.5f, 0.5f, -8});  // its lane runs through the rig
  tw.Frames(1);
  EXPECT_FALSE(Renderer("Robot/Body")->visible);
  EXPECT_FALSE(label->enabled());
  tw.Find("Robot")->transform().setPosition({3, 0, 2});  // ahead, beside the runner
  tw.Seconds(0.5);
  EXPECT_TRUE(Renderer("Robot/Body")->visible);
  EXPECT_TRUE(label->enabled());
  EXPECT_FLOAT_EQ(Renderer("Robot/Body")->color.a, 1);
}

}  // namespace

// A unit whose own origin stands far off still fades when a part of it
// reaches the line: carried there by its children's offsets or scales, or
// by a part made larger.
TEST_F(CameraClearViewTest, APartReachingTheLineFromAFarOriginFadesItsUnit) {
  struct Case {
    const char* what;
    void (*reach)(TestWorld&);
  } cases[] = {
      {"a child carried onto the line",
       [](TestWorld& t) {
         t.Find("Scenery/Tree/Crown")->transform().setLocalPosition({-20, 1, -4});
       }},
      {"a child scaled out to it",
       [](TestWorld& t) {
         auto& crown = t.Find("Scenery/Tree/Crown")->transform();
         crown.setLocalPosition({-2, 1, -0.4f});
         crown.setLocalScale({14, 1, 14});
       }},
      {"a part grown across it (sizes are read with the tree)",
       [](TestWorld& t) {
         t.Find("Scenery/Tree/Crown")->GetComponent<fe::MeshRenderer>()->size = {42, 2, 12};
         t.world.CreateObject("Footprint");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();  // the scene as loaded
    tw.Seconds(0.5);
    ASSERT_EQ(view->FadeOf(tw.Find("Scenery/Tree")), 0);
    c.reach(tw);
    tw.Seconds(0.5);
    EXPECT_FLOAT_EQ(view->FadeOf(tw.Find("Scenery/Tree")), 1);
  }
}
