/*
 * Checks that the mini map's picture, its reference points and the player's marker all agree on
 * one mapping from the world to the map. Each test loads the same small JSON scene and runs one
 * frame before it looks. Expected values come from the scene's own numbers or from asking the
 * picture to map a point of the track, so the tests do not depend on a fixed map scale.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/path/PathCart.h"
#include "engine/path/PathTrack.h"
#include "engine/ui/Widgets.h"
#include "game/GameTest.h"
#include "game/course/TrackMapPicture.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// A looped track around a lake, world points on either side of it, and the
// mini map with one drawn picture on a canvas of scale 1.5.
constexpr const char* kScene = R"({"name":"S2_Demo_Scene_Lake","objects":[
  {"name":"DollyTrack1","position":[30,0,-10],"components":[{"type":"PathTrack","looped":true,
    "waypoints":[[0,0,0],[60,2,10],[90,6,60],[50,3,110],[-10,0,90],[-30,1,40]]}]},
  {"name":"Points","children":[{"name":"P1","position":[0,0,0]},{"name":"P2","position":[100,0,80]}]},
  {"name":"DollyCart1","components":[{"type":"PathCart","track":"DollyTrack1","position":0}]},
  {"name":"CanvasMain","scale":[1.5,1.5,1.5],"components":[{"type":"Canvas"}],"children":[
    {"name":"MiniMap","components":[{"type":"RectTransform","size":[240,240]},
      {"type":"MiniMap","maps":["CanvasMain/MiniMap/Map0","CanvasMain/MiniMap/Map1"],"UIPlayer1":"CanvasMain/MiniMap/UIPlayer1"}],
     "children":[
      {"name":"Map0","active":false,"components":[{"type":"RectTransform","size":[240,240]},{"type":"TrackMapPicture","trackName":"NoSuchTrack"}]},
      {"name":"Map1","active":false,"components":[{"type":"RectTransform","size":[240,240]},{"type":"TrackMapPicture","dots":60,"margin":10}],
       "children":[{"name":"P1"},{"name":"P2"}]},
      {"name":"UIPlayer1","components":[{"type":"RectTransform","size":[16,16]}]}]}]}
]})";

class TrackMapPictureTest : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    ASSERT_TRUE(tw.LoadJson(kScene));
    // Both maps are inactive in the JSON; this frame is what gets Map1 shown and drawn before a
    // test body starts.
    tw.Frames(1);
  }
  fe::SceneObject* Map() { return tw.Find("CanvasMain/MiniMap/Map1"); }
  TrackMapPicture* Picture() { return Map()->GetComponent<TrackMapPicture>(); }
  // Positions are relative to the parent, so the canvas scale of 1.5 does not enter the
  // comparisons.
  glm::vec2 Local(const std::string& path) { return glm::vec2(tw.Find(path)->transform().localPosition()); }
  TestWorld tw;
};

TEST_F(TrackMapPictureTest, OnlyTheShownPictureIsDrawnAndItFitsItsRect) {
  EXPECT_FALSE(tw.Find("CanvasMain/MiniMap/Map0")->GetComponent<TrackMapPicture>()->drawn());
  ASSERT_TRUE(Picture()->drawn());
  int dots = 0;
  for (auto* c : Map()->childrenView()) {
    // Map1 also holds the reference points P1 and P2, which must not be counted as dots.
    if (c->name() != "TrackDot") continue;
    ++dots;
    const glm::vec3 p = c->transform().localPosition();
    // The rect is 240 wide and centred on its origin, so its half is 120; less the margin of 10,
    // dots may reach 110 either way, with a little room for rounding.
    EXPECT_LE(std::abs(p.x), 120 - 10 + 1e-3f);
    EXPECT_LE(std::abs(p.y), 120 - 10 + 1e-3f);
    EXPECT_NE(c->GetComponent<fe::Image>(), nullptr);
  }
  EXPECT_EQ(dots, 60);
}

TEST_F(TrackMapPictureTest, ReferencePointsSitWhereTheWorldPointsAppear) {
  const float s = Picture()->scale();
  ASSERT_GT(s, 0);
  // Taking the difference cancels whatever offset centres the track in the picture, leaving only
  // scale and direction. World z must become the map's y: at a scale of 0.5, the expected step
  // would be (50, 40).
  const glm::vec2 d = Local("CanvasMain/MiniMap/Map1/P2") - Local("CanvasMain/MiniMap/Map1/P1");
  // World P2 - P1 is (100, 80) in x and z: the same direction, one scale.
  EXPECT_NEAR(d.x, 100 * s, 1e-3f);
  EXPECT_NEAR(d.y, 80 * s, 1e-3f);
}

TEST_F(TrackMapPictureTest, TheMarkerRunsOnTheDrawnLine) {
  auto* cart = tw.Find("DollyCart1")->GetComponent<fe::PathCart>();
  auto* track = tw.Find("DollyTrack1")->GetComponent<fe::PathTrack>();
  // The fractions are spread over the lap and include its start. Measured by straight legs between
  // the waypoints, the closing leg back to the first one begins at about 0.86, so 0.93 also tests
  // the part that exists because the track is looped.
  for (float f : {0.f, 0.2f, 0.45f, 0.7f, 0.93f}) {
    cart->SetPosition(track->length() * f);
    // The marker is read only after a frame has run with the cart at its new position.
    tw.Frames(1);
    const glm::vec2 marker = Local("CanvasMain/MiniMap/UIPlayer1");
    const glm::vec2 expected = Picture()->MapPoint(track->PointAt(track->length() * f));
    EXPECT_NEAR(glm::length(marker - expected), 0, 0.05f) << "at " << f << " of the lap";
  }
}

TEST_F(TrackMapPictureTest, AMissingTrackIsLoggedAndNothingIsDrawn) {
  // No frame is run after this, so the message must be logged during activation itself. Map0 has
  // no children in the JSON, so a count of zero below means that no dot was made.
  tw.Find("CanvasMain/MiniMap/Map0")->SetActive(true);
  EXPECT_TRUE(tw.Logged("TrackMapPicture CanvasMain/MiniMap/Map0: no track named NoSuchTrack"));
  EXPECT_EQ(tw.Find("CanvasMain/MiniMap/Map0")->childCount(), 0u);
}

}  // namespace
