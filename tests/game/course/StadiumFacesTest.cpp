// The stadium's stands and crowd skip back faces, so each of their faces must be
// wound to show from somewhere a camera goes: one wound the wrong way round would vanish.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <string>
#include <vector>

#include "engine/path/PathTrack.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTest.h"
#include "game/course/StadiumBuilder.h"
#include "support/TestWorld.h"

namespace {

// Runners' eyes round the middle lane, and an overview above the infield
// (the only place the top rows' treads and heads are seen from).
std::vector<glm::vec3> Viewpoints(const StadiumBuilder& s) {
  const float r = s.innerRadius + s.lanes * s.laneWidth / 2;
  const float len = 2 * s.straight + glm::two_pi<float>() * r;
  std::vector<glm::vec3> eyes{{0, 60, 0}};
  for (float d = 0; d < len; d += 4.f) {
    glm::vec3 p = fe::PathTrack::OvalPoint(s.straight, r, d);
    p.y = 1.7f;
    eyes.push_back(p);
  }
  return eyes;
}

// The stadium as S1 builds it.
class StadiumFaces : public fe::test::GameTest {
 protected:
  void SetUp() override {
    fe::test::GameTest::SetUp();
    ASSERT_TRUE(tw.Load("S1_OlympicStadium"));
    root = tw.Find("OlympicStadium");
    ASSERT_NE(root, nullptr);
    builder = root->GetComponent<StadiumBuilder>();
    ASSERT_NE(builder, nullptr);
  }
  fe::test::TestWorld tw;
  fe::SceneObject* root = nullptr;
  const StadiumBuilder* builder = nullptr;
};

TEST_F(StadiumFaces, EveryOneSidedFaceShowsFromTheTrackOrAbove) {
  const auto eyes = Viewpoints(*builder);
  for (const char* name : {"StandsA", "StandsB", "Crowd"}) {
    SCOPED_TRACE(name);
    fe::SceneObject* o = root->FindChild(name);
    ASSERT_NE(o, nullptr);
    const auto* mr = o->GetComponent<fe::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_TRUE(mr->cullBackFaces);
    ASSERT_FALSE(mr->indices.empty());
    ASSERT_EQ(mr->indices.size() % 3, 0u);
    size_t hidden = 0;
    for (size_t t = 0; t < mr->indices.size(); t += 3) {
      const glm::vec3 a = mr->vertices.at(mr->indices[t]), b = mr->vertices.at(mr->indices[t + 1]),
                      c = mr->vertices.at(mr->indices[t + 2]);
      const glm::vec3 n = glm::cross(b - a, c - a);  // outward for counter-clockwise corners
      const glm::vec3 mid = (a + b + c) / 3.f;
      bool seen = false;
      for (const glm::vec3& eye : eyes)
        if (glm::dot(n, eye - mid) > 0) {
          seen = true;
          break;
        }
      if (!seen) ++hidden;
    }
    EXPECT_EQ(hidden, 0u) << "of " << mr->indices.size() / 3 << " triangles";
  }
}

// The infield is filled in bands across the oval: together they must cover
// exactly the inside of the kerb, every one facing up.
TEST_F(StadiumFaces, InfieldCoversTheInsideOfTheKerbOnce) {
  const auto* mr = root->FindChild("Infield")->GetComponent<fe::MeshRenderer>();
  ASSERT_NE(mr, nullptr);
  double area = 0;
  for (size_t t = 0; t + 2 < mr->indices.size(); t += 3) {
    const glm::vec3 a = mr->vertices.at(mr->indices[t]), b = mr->vertices.at(mr->indices[t + 1]),
                    c = mr->vertices.at(mr->indices[t + 2]);
    const glm::vec3 n = glm::cross(b - a, c - a);
    EXPECT_GT(n.y, 0) << "triangle " << t / 3 << " faces down or is degenerate";
    area += n.y / 2;
  }
  const double r = builder->innerRadius;
  const double oval = glm::pi<float>() * r * r + 2 * r * builder->straight;
  EXPECT_NEAR(area, oval, oval * 0.005);
}

// Painted lines are chords of their oval: points round the bends, none along
// the straights. Every point and every chord's middle must stay on the line's
// own circle, within a fraction of the 5 cm line width.
TEST_F(StadiumFaces, PaintedLinesFollowTheirOval) {
  const float half = builder->straight / 2;
  auto offOval = [&](glm::vec3 p, float r) {
    if (std::abs(p.z) <= half) return std::abs(std::abs(p.x) - r);
    const glm::vec2 c(0, p.z > 0 ? half : -half);
    return std::abs(glm::length(glm::vec2(p.x, p.z) - c) - r);
  };
  for (int i = 1; i <= builder->lanes; ++i) {
    SCOPED_TRACE(i);
    const auto* mr = root->FindChild("LaneLine" + std::to_string(i))->GetComponent<fe::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    ASSERT_TRUE(mr->loop);
    ASSERT_GE(mr->points.size(), 16u);
    const float r = builder->innerRadius + static_cast<float>(i) * builder->laneWidth;
    for (size_t k = 0; k < mr->points.size(); ++k) {
      const glm::vec3 a = mr->points[k], b = mr->points[(k + 1) % mr->points.size()];
      EXPECT_LT(offOval(a, r), 0.005f) << "point " << k;
      EXPECT_LT(offOval((a + b) / 2.f, r), 0.025f) << "chord " << k;
    }
  }
}

}  // namespace
