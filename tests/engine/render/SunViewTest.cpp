#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/render/SunView.h"

namespace {

glm::vec3 Project(const glm::mat4& vp, glm::vec3 p) {
  const glm::vec4 c = vp * glm::vec4(p, 1);
  return glm::vec3(c) / c.w;
}

TEST(SunView, TheBoxHoldsTheSquareRoundTheFocusWhateverTheSunsWay) {
  const glm::vec3 focus(120, 3, -40);
  for (glm::vec3 light : {glm::vec3(0.3f, -0.8f, 0.5f), glm::vec3(-0.5f, -0.6f, 0.1f), glm::vec3(0, -1, 0)}) {
    const glm::mat4 vp = fe::SunViewProj(light, focus, 30, 200, 1024);
    const glm::vec3 c = Project(vp, focus);
    EXPECT_NEAR(c.x, 0, 2.f / 1024 * 1.01f) << light.x;
    EXPECT_NEAR(c.y, 0, 2.f / 1024 * 1.01f) << light.x;
    EXPECT_NEAR(c.z, 0, 1e-3f) << light.x;
    // A tree top 25 m above and a point 20 m aside on the ground are in it,
    // a point 45 m aside is not.
    for (glm::vec3 in : {focus + glm::vec3(0, 25, 0), focus + glm::vec3(20, 0, 0), focus + glm::vec3(0, 0, -20)}) {
      const glm::vec3 p = Project(vp, in);
      EXPECT_LT(glm::max(glm::abs(p.x), glm::max(glm::abs(p.y), glm::abs(p.z))), 1) << in.x << " " << in.y;
    }
    const glm::vec3 out = Project(vp, focus + glm::vec3(45, 0, 45));
    EXPECT_GT(glm::max(glm::abs(out.x), glm::abs(out.y)), 1);
    // What stands higher up the light is nearer the sun: less depth.
    EXPECT_LT(Project(vp, focus - glm::normalize(light) * 10.f).z, c.z);
  }
}

TEST(SunView, TheBoxMovesInWholeTexelsSoShadowEdgesHoldStill) {
  const glm::vec3 light(0.3f, -0.8f, 0.5f);
  const glm::vec3 fixedPoint(5, 0, 7);
  const glm::vec3 at0 = Project(fe::SunViewProj(light, {0, 0, 0}, 30, 200, 1024), fixedPoint);
  for (float step : {0.01f, 0.37f, 1.9f, 7.3f}) {
    const glm::vec3 at = Project(fe::SunViewProj(light, {step, 0, step * 0.5f}, 30, 200, 1024), fixedPoint);
    // Where a fixed point falls in the map moves by whole texels (in -1..1, a texel is 2/1024).
    for (float d : {at.x - at0.x, at.y - at0.y}) {
      const float texels = d / (2.f / 1024);
      EXPECT_NEAR(texels, std::round(texels), 0.02f) << step;
    }
  }
}

}  // namespace
