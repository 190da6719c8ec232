// The local matrix built entry by entry is the one the three 4x4 products
// give, bit for bit: signed zeros, mirrored and zero scales, underflow,
// overflow and non-finite values included.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <limits>
#include <random>

#include "engine/core/TransformMatrix.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// The reference result: scale is applied first, then the turn, then the move. The products group
// from the left, as (move * turn) * scale, and since results are compared bit for bit, another
// grouping could round differently. The quaternion is cast as given, without normalising it.
glm::mat4 ByProducts(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), s);
}

// The first entry whose bits differ, or "" when none does.
std::string FirstDifference(const glm::mat4& a, const glm::mat4& b) {
  // Compares bytes because == would treat 0 and -0 as equal and a NaN as different from itself.
  // Entries are indexed column first, as glm stores them.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (std::memcmp(&a[c][r], &b[c][r], sizeof(float)) != 0)
        return "column " + std::to_string(c) + " row " + std::to_string(r) + ": " + std::to_string(a[c][r]) + " vs " +
               std::to_string(b[c][r]) + (std::signbit(a[c][r]) != std::signbit(b[c][r]) ? " (sign)" : "");
  return "";
}

// One row of inputs. The quaternion's braces list w first, so {1, 0, 0, 0} means no turn.
struct Placement {
  glm::vec3 p;
  glm::quat q;
  glm::vec3 s;
};

TEST(ComposeTRS, MatchesTheProductsOnATable) {
  // Rows with infinity or NaN are held to the same byte comparison, so a NaN in the result must
  // match in its bits too, not just in being NaN.
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Placement table[] = {
      {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
      {{-0.f, -0.f, -0.f}, {1, -0.f, -0.f, -0.f}, {-0.f, 1, -1}},
      {{3, -2, 0.5f}, EulerToQuat({0, 90, 0}), {1, 1, 1}},
      {{-3, 2, -0.5f}, EulerToQuat({90, 0, 0}), {-1, 2, 3}},
      {{0, -5, 0}, EulerToQuat({0, 180, 0}), {0, 0, 0}},
      {{1e-30f, -1e-30f, 0}, EulerToQuat({0.001f, 0, 0}), {1e-20f, -1e-20f, 1e-25f}},  // products underflow
      {{1e30f, 0, -1e30f}, EulerToQuat({20, 40, 60}), {3e38f, -3e38f, 1}},             // and overflow
      {{0.25f, 0.5f, -0.75f}, glm::quat(-1, 0, 0, 0), {-0.14f, 0.21f, 0.21f}},         // the footprints' mirror
      {{0, 0, 0}, glm::quat(2, 0.5f, -0.5f, 1), {1, 1, 1}},                            // not normalised
      {{0, 0, 0}, glm::quat(1e20f, 1e20f, 0, 0), {1, 1, 1}},                           // overflows in the cast
      {{inf, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
      {{0, 0, 0}, {1, 0, 0, 0}, {nan, 1, 1}},
      {{1, 2, 3}, glm::quat(nan, 0, 0, 0), {1, 1, 1}},
  };
  for (const Placement& c : table) {
    SCOPED_TRACE(testing::Message() << "p " << c.p.x << "," << c.p.y << "," << c.p.z << " q " << c.q.w << "," << c.q.x
                                    << "," << c.q.y << "," << c.q.z << " s " << c.s.x << "," << c.s.y << "," << c.s.z);
    EXPECT_EQ(FirstDifference(ComposeTRS(c.p, c.q, c.s), ByProducts(c.p, c.q, c.s)), "");
  }
}

// Every input drawn from values that make zeros of either sign in the
// products (and ordinary ones between): the cases a hand-written table misses.
TEST(ComposeTRS, MatchesTheProductsOnGeneratedPlacements) {
  // Indexes 0 to 8 pick from these nine values and 9 to 11 draw an ordinary number, so about a
  // quarter of the inputs are ordinary.
  const float pick[] = {0.f, -0.f, 1.f, -1.f, 0.5f, -2.f, 1e-30f, -1e-25f, 3e38f};
  std::mt19937 rng(20);
  std::uniform_int_distribution<int> which(0, 11);
  std::uniform_real_distribution<float> any(-100.f, 100.f);
  auto value = [&] {
    const int i = which(rng);
    return i < 9 ? pick[i] : any(rng);
  };
  // Stops after five mismatches, so a broken formula reports a few examples and not up to 200000.
  int differing = 0;
  for (int n = 0; n < 200000 && differing < 5; ++n) {
    // C++ leaves the order of the value() calls within one argument list open, so compilers may
    // hand the same draws to different components. Failures print the inputs themselves for this
    // reason: n alone would not identify them everywhere.
    const glm::vec3 p(value(), value(), value()), s(value(), value(), value());
    // Odd rounds use raw quaternions, with zeros, huge entries and any length. Even rounds use
    // normalised ones, which are real rotations.
    const glm::quat q = n % 2 ? glm::quat(value(), value(), value(), value())
                              : glm::normalize(glm::quat(any(rng), any(rng), any(rng), any(rng)));
    const std::string d = FirstDifference(ComposeTRS(p, q, s), ByProducts(p, q, s));
    if (d.empty()) continue;
    ++differing;
    ADD_FAILURE() << d << " for p " << p.x << "," << p.y << "," << p.z << " q " << q.w << "," << q.x << "," << q.y
                  << "," << q.z << " s " << s.x << "," << s.y << "," << s.z;
  }
}

// The stretch bound holds for every matrix (checked against the norm found
// by power iteration), and is the scale itself for turned, scaled ones.
TEST(MostStretch, BoundsEveryMatrixAndIsExactForPlacements) {
  // Repeatedly multiplying by transpose(m) * m turns v toward the direction m stretches most. For
  // a unit v the length of g * v then approaches the square of that stretch, hence the root. If v
  // has not settled, the result is too small and never too large, so slow convergence can't fail
  // the lower bound below.
  auto spectral = [](const glm::mat3& m) {
    glm::dvec3 v(0.6, -0.7, 0.4);
    const glm::dmat3 g = glm::transpose(glm::dmat3(m)) * glm::dmat3(m);
    for (int i = 0; i < 500; ++i) v = glm::normalize(g * v);
    return std::sqrt(glm::length(g * v));
  };
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> any(-3.f, 3.f);
  for (int n = 0; n < 2000; ++n) {
    glm::mat3 m;
    for (int c = 0; c < 3; ++c) m[c] = glm::vec3(any(rng), any(rng), any(rng));
    const double most = MostStretch(m), norm = spectral(m);
    // The root of the sum of all nine squared entries is never below the true norm, so it serves
    // as an upper limit: MostStretch must lie between the two. The small factors allow for
    // rounding.
    const double frobenius = std::sqrt(glm::dot(m[0], m[0]) + glm::dot(m[1], m[1]) + glm::dot(m[2], m[2]));
    ASSERT_GE(most, norm * (1 - 1e-7)) << n;
    ASSERT_LE(most, frobenius * (1 + 1e-5)) << n;
  }
  // For a turn combined with a scale, the answer is the largest scale by size, sign ignored: {0.5,
  // -4, 2} gives 4.
  struct Case {
    glm::quat turn;
    glm::vec3 scale;
    float stretch;
  } cases[] = {
      {glm::quat(1, 0, 0, 0), {1, 1, 1}, 1},
      {glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))), {1, 1, 1}, 1},  // Frobenius says 1.73
      {glm::angleAxis(2.1f, glm::vec3(0, 1, 0)), {0.5f, -4, 2}, 4},
      {glm::angleAxis(-1.f, glm::normalize(glm::vec3(-1, 0, 1))), {1e-3f, 1e-3f, 1e-3f}, 1e-3f},
  };
  // The tolerance is relative, so the 1e-3 row is held to 1e-8. The move {5, 6, 7} drops out when
  // the matrix is cut to 3x3.
  for (const Case& c : cases)
    EXPECT_NEAR(MostStretch(glm::mat3(ComposeTRS({5, 6, 7}, c.turn, c.scale))), c.stretch, c.stretch * 1e-5f)
        << c.scale.x << "," << c.scale.y << "," << c.scale.z;
  // Bad input must show in the result. Comparisons with NaN are false, so picking a maximum
  // carelessly could lose it and return a finite bound.
  EXPECT_FALSE(std::isfinite(MostStretch(glm::mat3(std::numeric_limits<float>::infinity()))));
  EXPECT_FALSE(std::isfinite(MostStretch(glm::mat3(std::numeric_limits<float>::quiet_NaN()))));
}

TEST(ComposeTRS, IsWhatATransformUnderAParentCarries) {
  test::TestWorld tw;
  SceneObject* parent = tw.world.CreateObject("Parent");
  SceneObject* child = tw.world.CreateObject("Child", parent);
  parent->transform().setLocalPosition({4, -0.f, 2});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({-1, 1, 2});
  child->transform().setLocalPosition({0.5f, 0, -1});
  child->transform().setLocalEulerAngles({90, 0, 0});
  child->transform().setLocalScale({0.14f, -0.21f, 0.21f});
  const Transform& pt = parent->transform();
  const Transform& ct = child->transform();
  // Uses the rotation read back from the transform, not one rebuilt from the angles, so both sides
  // start from the same bits.
  const glm::mat4 p = ByProducts(pt.localPosition(), pt.localRotation(), pt.localScale());
  EXPECT_EQ(FirstDifference(pt.localToWorld(), p), "");
  // The child's world matrix is the parent's times its own local one, in that order, and again
  // must match to the bit.
  EXPECT_EQ(FirstDifference(ct.localToWorld(), p * ByProducts(ct.localPosition(), ct.localRotation(), ct.localScale())),
            "");
}

}  // namespace
}  // namespace fe
