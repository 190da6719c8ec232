/*
 * Drives a ParticleBurst through simulated time and watches both its count of live sparks and the
 * child objects that show them. Activating the object throws a burst, ageing or hiding ends it,
 * and showing it again throws another. The object is loaded inactive so that a test chooses when
 * the first burst happens.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "support/TestWorld.h"

namespace {

using fe::ParticleBurst;
using fe::test::TestWorld;

// fields is spliced in after a comma, so it must hold at least one JSON member.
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
  // spark and mr are read only while the sparks live, so the 30 frames below must stay within the
  // one-second lifetime.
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
  // Bursts fall at 0, 1, 2 and 3 seconds, which makes 4; the extra 0.05 carries the run past the
  // last one.
  tw.Seconds(3.05);
  EXPECT_EQ(fx->bursts(), 4);
  tw.Find("FX")->SetActive(false);
  EXPECT_EQ(fx->liveSparks(), 0);
  tw.Frames(1);
  EXPECT_EQ(tw.Find("FX")->childCount(), 0u);
}

}  // namespace
