/*
 * Runs a ParticleBurst inside a small test world and watches the child objects it throws. Two
 * tests load the object hidden and start it by activating it; the third loads it active, below a
 * camera. Time moves on only through the world's Frames and Seconds, so each check holds for the
 * moment reached by the calls before it.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "support/TestWorld.h"

namespace {

using fe::ParticleBurst;
using fe::test::TestWorld;

// Loads the object inactive, so the test decides when the first burst comes. The fields text is
// pasted inside the component's JSON object and must not end in a comma.
ParticleBurst* Fireworks(TestWorld& tw, const char* fields) {
  tw.LoadJson(std::string(R"({"name":"T","objects":[{"name":"FX","active":false,"position":[0,2,0],)"
                          R"("components":[{"type":"ParticleBurst",)") +
              fields + "}]}]}");
  return tw.Find("FX")->GetComponent<ParticleBurst>();
}

TEST(ParticleBurst, EachActivationThrowsSparksThatRiseFallAndVanish) {
  TestWorld tw;
  auto* fx = Fireworks(tw, R"("count":12,"lifetime":1.0,"upward":1.0,"speed":5,"colors":["#ff0000","#00ff00"])");
  EXPECT_EQ(fx->liveSparks(), 0) << "nothing before the object is shown";
  tw.Find("FX")->SetActive(true);
  ASSERT_EQ(fx->liveSparks(), 12);
  ASSERT_EQ(tw.Find("FX")->childCount(), 12u);
  // This child is destroyed with its burst, so spark and mr may be read only before the lifetime
  // of 1 s is over.
  auto* spark = tw.Find("FX")->child(0);
  auto* mr = spark->GetComponent<fe::MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  EXPECT_TRUE(mr->color == fe::Color({1, 0, 0, 1}) || mr->color == fe::Color({0, 1, 0, 1}));
  tw.Frames(10);
  EXPECT_GT(spark->transform().localPosition().y, 0.5f) << "sparks fly up first";
  const float early = mr->size.x;
  tw.Frames(20);
  EXPECT_LT(mr->size.x, early) << "sparks shrink as they age";
  tw.Seconds(1.0);
  EXPECT_EQ(fx->liveSparks(), 0);
  EXPECT_EQ(tw.Find("FX")->childCount(), 0u) << "dead sparks are destroyed";
  tw.Find("FX")->SetActive(false);
  tw.Find("FX")->SetActive(true);
  EXPECT_EQ(fx->liveSparks(), 12);
  EXPECT_EQ(fx->bursts(), 2);
}

TEST(ParticleBurst, RepeatsWhileActiveAndClearsWhenHidden) {
  TestWorld tw;
  auto* fx = Fireworks(tw, R"("count":5,"lifetime":0.5,"repeatEvery":1.0)");
  tw.Find("FX")->SetActive(true);
  // Bursts come at 0, 1, 2 and 3 s, which makes four. The last is then about 0.05 s old with a
  // lifetime of 0.5 s, so there are still sparks to clear when the object is hidden.
  tw.Seconds(3.05);
  EXPECT_EQ(fx->bursts(), 4);
  tw.Find("FX")->SetActive(false);
  EXPECT_EQ(fx->liveSparks(), 0);
  // The live count drops at once, but the child objects are looked for only after another frame.
  tw.Frames(1);
  EXPECT_EQ(tw.Find("FX")->childCount(), 0u);
}

// Sparks thrown straight up through the camera's place: none is drawn
// nearer the lens than clearOfCamera, the rest are.
TEST(ParticleBurst, SparksAreNotDrawnPastTheLens) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"T","objects":[
    {"name":"Cam","tag":"MainCamera","position":[0,4,0],"components":[{"type":"Camera"}]},
    {"name":"FX","position":[0,2,0],"components":[{"type":"ParticleBurst","count":20,"lifetime":1.2,"upward":0.9,
      "speed":5,"gravity":0,"clearOfCamera":1.5}]}]})"));
  const glm::vec3 lens(0, 4, 0);
  int hidden = 0, shown = 0;
  for (int f = 0; f < 60; ++f) {
    tw.Frames(1);
    for (auto* spark : tw.Find("FX")->childrenView()) {
      const float d = glm::distance(spark->transform().position(), lens);
      const bool visible = spark->GetComponent<fe::MeshRenderer>()->visible;
      EXPECT_EQ(visible, d >= 1.5f) << "a spark " << d << " m from the camera";
      (visible ? shown : hidden) += 1;
    }
  }
  // Both counts must rise, or the loop could pass without having met one of the two sides of the
  // 1.5 m limit.
  EXPECT_GT(hidden, 0) << "the sparks flew past the camera";
  EXPECT_GT(shown, 0);
}

}  // namespace
