#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/path/PathTrack.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "game/course/FinishArch.h"
#include "game/course/TrackRoad.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

TEST(FinishArch, LeavesSwingOpenWithOpenAndCloseWithoutIt) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[{"name":"Arch","components":[{"type":"Animator"},
    {"type":"FinishArch","openAngle":90,"swingSpeed":90}]}]})"));
  tw.Frames(1);
  auto* arch = tw.Find("Arch")->GetComponent<FinishArch>();
  auto* hingeL = tw.Find("Arch/HingeL");
  ASSERT_NE(hingeL, nullptr);
  ASSERT_NE(tw.Find("Arch/Banner"), nullptr);
  const glm::vec3 leafClosed = tw.Find("Arch/HingeL/Leaf")->transform().position();
  tw.Seconds(1);
  EXPECT_EQ(arch->opening(), 0) << "closed until Open is set";
  tw.Find("Arch")->GetComponent<fe::Animator>()->SetBool("Open", true);
  tw.Seconds(0.5);
  EXPECT_NEAR(arch->opening(), 45, 2);
  tw.Seconds(1);
  EXPECT_FLOAT_EQ(arch->opening(), 90);
  // Both leaves swing forward, out of the runner's way.
  EXPECT_GT(tw.Find("Arch/HingeL/Leaf")->transform().position().z, leafClosed.z + 1);
  EXPECT_GT(tw.Find("Arch/HingeR/Leaf")->transform().position().z, 1);
  tw.Find("Arch")->GetComponent<fe::Animator>()->SetBool("Open", false);
  tw.Seconds(1.1);
  EXPECT_FLOAT_EQ(arch->opening(), 0);
}

TEST(TrackRoad, RoadFollowsTheCurveAndCarriesTheRunners) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[{"name":"Track","position":[5,0,0],"components":[
    {"type":"PathTrack","looped":true,"waypoints":[[0,0,0],[40,3,10],[50,8,50],[0,2,60],[-20,0,30]]},
    {"type":"TrackRoad","spacing":1},{"type":"MeshRenderer","mesh":"ribbon","width":6},{"type":"MeshCollider"}]}]})"));
  tw.Frames(1);
  auto* track = tw.Find("Track")->GetComponent<fe::PathTrack>();
  auto* mr = tw.Find("Track")->GetComponent<fe::MeshRenderer>();
  EXPECT_TRUE(mr->loop);
  EXPECT_GE(mr->points.size(), static_cast<size_t>(track->length() / 1.0f) - 1);
  for (float f : {0.1f, 0.33f, 0.5f, 0.77f}) {
    const glm::vec3 p = track->PointAt(track->length() * f);
    fe::RaycastHit hit;
    ASSERT_TRUE(fe::Physics::Raycast(p + glm::vec3(0, 1, 0), {0, -1, 0}, hit)) << "no road at " << f;
    EXPECT_NEAR(hit.point.y, p.y + 0.02f, 0.05f) << "the road leaves the curve at " << f;
  }
}

TEST(TrackRoad, WithoutARendererItSaysSo) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(
      R"({"name":"T","objects":[{"name":"Track","components":[{"type":"PathTrack"},{"type":"TrackRoad"}]}]})"));
  EXPECT_TRUE(tw.Logged("TrackRoad Track: needs a PathTrack and a MeshRenderer"));
}

}  // namespace
