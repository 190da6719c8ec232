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

// A robot that comes near the camera off the line to the runner (beside
// the camera, a lane passing it) fades with its name; one level with the
// runner is drawn as it is.
TEST_F(CameraClearViewTest, ARobotBesideTheCameraFadesWithItsName) {
  struct Case {
    glm::vec3 at;
    bool faded;
    const char* what;
  } cases[] = {{{2, 0, -8}, true, "beside the camera"},
               {{2.4f, 0, -6.5f}, true, "just ahead of the camera, at the screen's edge"},
               {{1.2f, 0, 0}, false, "level with the runner, a lane over"},
               {{4.5f, 0, -8}, false, "far enough aside"}};
  auto* label = tw.Find("Robot/Label")->GetComponent<fe::Canvas>();
  for (const Case& c : cases) {
    tw.Find("Robot")->transform().setPosition(c.at);
    tw.Seconds(0.5);
    EXPECT_EQ(view->FadeOf(tw.Find("Robot")), c.faded ? 1.f : 0.f) << c.what;
    EXPECT_TRUE(Renderer("Robot/Body")->visible) << c.what << ": faded, not hidden";
    EXPECT_FLOAT_EQ(Renderer("Robot/Body")->color.a, c.faded ? 0.2f : 1.f) << c.what;
    EXPECT_EQ(label->enabled(), !c.faded) << c.what;
  }
}

// The fireworks over the finish arch are no part of it: sparks flying round
// the camera (the burst right at it) leave the arch, well clear of the
// camera and of the line to the runner, as it is drawn.
TEST(CameraClearViewFireworks, SparksPastTheCameraLeaveTheArchAsItIs) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[
      {"name":"Cam","tag":"MainCamera","position":[0,2,-8],"components":[{"type":"Camera"}]},
      {"name":"Runner"},
      {"name":"Finish","position":[6,0,4],"children":[
        {"name":"Post","position":[0,2,0],"components":[{"type":"MeshRenderer","mesh":"box","size":[0.4,4,0.4]}]},
        {"name":"FX","position":[-6,0,-12],"components":[{"type":"ParticleBurst","count":30,"speed":2,"upward":0,
          "gravity":0,"lifetime":1.5,"repeatEvery":0.5}]}]},
      {"name":"View","components":[{"type":"CameraClearView","target":"Runner","units":["Finish"],"fadeSpeed":4}]}]})"));
  auto* view = tw.Find("View")->GetComponent<CameraClearView>();
  for (int s = 0; s < 8; ++s) {
    tw.Seconds(0.25);
    ASSERT_GT(tw.Find("Finish/FX")->childCount(), 0u) << "sparks are flying";
    EXPECT_EQ(view->FadeOf(tw.Find("Finish")), 0) << "at " << 0.25 * (s + 1) << " s";
  }
  EXPECT_FLOAT_EQ(tw.Find("Finish/Post")->GetComponent<fe::MeshRenderer>()->color.a, 1);
}

// The camera where the chase camera holds it, 4.5 m behind and 2.2 m above
// the runner, looking down at its chest: a robot is judged by what it covers
// of the screen, not only by how far it is from the camera.
TEST(CameraClearViewFraming, ARobotTheFrameCutsCloseUpFadesOneInFullViewDoesNot) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[
      {"name":"Cam","tag":"MainCamera","position":[0,2.2,-4.5],"rotation":[11.3,0,0],"components":[{"type":"Camera"}]},
      {"name":"Runner"},
      {"name":"Robot","position":[30,0,0],"components":[{"type":"CharacterControl"}],"children":[
        {"name":"Body","position":[0,0.875,0],"components":[{"type":"MeshRenderer","mesh":"box","size":[0.5,1.75,0.35]}]}]},
      {"name":"View","components":[{"type":"CameraClearView","target":"Runner","fadeSpeed":4}]}]})"));
  tw.Frames(1);
  auto* view = tw.Find("View")->GetComponent<CameraClearView>();
  auto* robot = tw.Find("Robot");
  struct Case {
    glm::vec3 at;
    bool faded;
    const char* what;
  } cases[] = {{{1.2f, 0, 2}, false, "ahead, a lane over, in full view"},
               {{1.2f, 0, 0}, false, "level with the runner"},
               {{-2.4f, 0, -1}, false, "two lanes over, nearer, still all in the frame"},
               {{1.2f, 0, -5}, true, "beside and just behind the camera"},
               {{3.2f, 0, -1.3f}, true, "over 4 m off, cut by the screen's right edge, half its height"},
               {{-3.3f, 0, -1.3f}, true, "the same on the left"},
               {{13, 0, 8}, false, "far off at the edge of the frame: small there"}};
  for (const Case& c : cases) {
    robot->transform().setPosition(c.at);
    tw.Seconds(0.5);
    EXPECT_EQ(view->FadeOf(robot), c.faded ? 1.f : 0.f) << c.what;
  }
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
      {"a part grown across it (sizes are read with the unit's tree)",
       [](TestWorld& t) {
         t.Find("Scenery/Tree/Crown")->GetComponent<fe::MeshRenderer>()->size = {42, 2, 12};
         t.world.CreateObject("Bird", t.Find("Scenery/Tree"));
       }},
      {"a part shown again",
       [](TestWorld& t) {
         fe::SceneObject* crown = t.Find("Scenery/Tree/Crown");
         crown->SetActive(false);
         crown->transform().setLocalPosition({-20, 1, -4});
         t.Frames(2);
         t.world.CreateObject("Footprint");  // elsewhere in the scene
         t.Frames(1);
         crown->SetActive(true);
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

// A camera following its runner down an avenue of still trees, some on the
// line to it (at and beside the borders of the cells still scenery is filed
// in): each tree fades while the line crosses it and only then.
TEST(CameraClearViewWalk, StillTreesFadeExactlyWhileTheLineCrossesThem) {
  fe::test::TestWorld tw;
  const float onLine[] = {15.9f, 16.f, 16.1f, 47.5f, 64.f, 100.f, 131.9f};
  std::string trees;
  auto tree = [&](float x, float z) {
    trees += std::string(trees.empty() ? "" : ",") + R"({"name":"T)" + std::to_string(static_cast<int>(x * 10)) + "_" +
             std::to_string(static_cast<int>(z * 10)) + R"(","position":[)" + std::to_string(x) + ",0," +
             std::to_string(z) + R"(],"children":[{"name":"Trunk","position":[0,1,0],"components":[
               {"type":"MeshRenderer","mesh":"cylinder","size":[0.4,2,0.4]}]}]})";
  };
  for (float z : onLine) tree(0.2f, z);
  for (int i = 0; i < 40; ++i) tree(i % 2 ? 9.f : -9.f, 4.f * static_cast<float>(i));  // clear of the line
  // Standing a cell aside, with a bough out over the line.
  trees += R"(,{"name":"Wide","position":[17,0,80],"children":[{"name":"Bough","position":[-17,1,0],"components":[
    {"type":"MeshRenderer","mesh":"box","size":[1,1,1]}]}]})";
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[
      {"name":"Cam","tag":"MainCamera","position":[0,1.1,-8],"components":[{"type":"Camera"}]},
      {"name":"Runner"},
      {"name":"Scenery","children":[)" +
                          trees + R"(]},
      {"name":"View","components":[{"type":"CameraClearView","target":"Runner","containers":["Scenery"],
        "fadeSpeed":4}]}]})"));
  tw.Frames(1);
  auto* view = tw.Find("View")->GetComponent<CameraClearView>();
  auto* cam = tw.Find("Cam");
  auto* runner = tw.Find("Runner");
  int crossed = 0;
  for (float at = 0; at <= 150; at += 0.5f) {
    runner->transform().setPosition({0, 0, at});
    cam->transform().setPosition({0, 1.1f, at - 8});
    tw.Seconds(0.3);
    for (float z : onLine) {
      const float fade = view->FadeOf(tw.Find("Scenery/T2_" + std::to_string(static_cast<int>(z * 10))));
      if (z > at - 7 && z < at - 1.5f) {
        EXPECT_FLOAT_EQ(fade, 1) << "the tree at " << z << " with the runner at " << at;
        ++crossed;
      } else if (z > at + 1 || z < at - 9) {
        EXPECT_EQ(fade, 0) << "the tree at " << z << " with the runner at " << at;
      }
    }
    const float wide = view->FadeOf(tw.Find("Scenery/Wide"));
    if (at > 82 && at < 86) {
      EXPECT_FLOAT_EQ(wide, 1) << "the bough over the line, with the runner at " << at;
    }
    if (at < 78 || at > 90) {
      EXPECT_EQ(wide, 0) << "with the runner at " << at;
    }
    for (int i = 0; i < 40; i += 7)
      EXPECT_EQ(view->FadeOf(tw.Find("Scenery/T" + std::to_string(i % 2 ? 90 : -90) + "_" + std::to_string(40 * i))),
                0);
  }
  EXPECT_GT(crossed, 50);
}
