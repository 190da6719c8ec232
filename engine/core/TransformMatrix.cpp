#include "engine/core/TransformMatrix.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace fe {
namespace {

glm::mat4 ByProducts(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  return glm::translate(glm::mat4(1.f), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.f), s);
}

}  // namespace

// Of the four products that make an entry of a 4x4 product, here at most
// one is not a zero. Adding zeros to it changes nothing; when it is a zero
// too, all of them decide that zero's sign: a sum of zeros is -0 only when
// every one is -0, in whatever order they are added. So each entry below is
// its one product plus a sum of zeros with the same signs as those the full
// products add, and a zero may be added twice (x + 0 * x keeps x's sign).
// None of "x * 0" or "x + 0" may be folded away: they make the zeros' signs.
glm::mat4 ComposeTRS(const glm::vec3& p, const glm::quat& q, const glm::vec3& s) {
  // Four lanes at once (GCC and Clang vector extensions): left to the
  // compiler as glm::vec4 code, this came out slower than the products.
  using V = float __attribute__((vector_size(16)));
  const glm::mat3 r = glm::mat3_cast(q);
  // translate(): p.x + 0 * p.y + 0 * p.z + 0, which turns -0 into +0.
  const V t = V{p.x, p.y, p.z, 0.f} + 0.f + V{0.f, 0.f, 0.f, 1.f};
  const V zt = t * 0.f;
  // translate * rotate: each rotation entry plus the zeros of its column's
  // three entries and of the translation's row (lane 3 stays +0).
  V tr[3];
  for (int j = 0; j < 3; ++j) {
    const V c{r[j][0], r[j][1], r[j][2], 0.f};
    const V z = c * 0.f;
    const float column = (z[0] + z[1]) + z[2];
    tr[j] = c + (V{column, column, column, column} + zt);
  }
  // ... * scale: column j is tr[j] * s[j] plus every column times 0 * s[j];
  // those zeros depend only on the sign of s[j].
  V plusZero = zt, minusZero = t * -0.f;
  for (const V& c : tr) {
    plusZero += c * 0.f;
    minusZero += c * -0.f;
  }
  // They are NaN where an input was infinite or NaN (0 * inf), and then the
  // products spread NaN in a pattern of their own: leave those to them.
  if (std::isnan(plusZero[0] + plusZero[1] + plusZero[2] + 0.f * (s.x + s.y + s.z))) return ByProducts(p, q, s);
  glm::mat4 m;
  for (int j = 0; j < 3; ++j) {
    const V c = tr[j] * s[j] + (std::signbit(s[j]) ? minusZero : plusZero);
    m[j] = glm::vec4(c[0], c[1], c[2], c[3]);
  }
  m[3] = glm::vec4(t[0], t[1], t[2], t[3]);
  return m;
}

float MostStretch(const glm::mat3& m) {
  // The largest eigenvalue of m'm is the square of the stretch, and no row
  // of m'm sums (in magnitude) to less than it (Gershgorin's circles).
  const float g00 = glm::dot(m[0], m[0]), g11 = glm::dot(m[1], m[1]), g22 = glm::dot(m[2], m[2]);
  const float g01 = std::abs(glm::dot(m[0], m[1])), g02 = std::abs(glm::dot(m[0], m[2])),
              g12 = std::abs(glm::dot(m[1], m[2]));
  const float rows = std::max({g00 + g01 + g02, g11 + g01 + g12, g22 + g02 + g12});
  // Nor to more than the sum of its diagonal (the Frobenius norm's square),
  // which is the smaller where the columns lean much on one another. A hair
  // over either, for the rounding of the sums.
  return std::sqrt(std::min(rows, g00 + g11 + g22)) * (1.f + 1e-6f);
}

}  // namespace fe
