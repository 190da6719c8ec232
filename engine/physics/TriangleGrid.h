#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

namespace fe {

// A triangle soup with a uniform grid over its x-z extent, for rays that
// meet few cells: a ground ray is short once clipped to the triangles'
// bounds, so it visits one cell or a few and tests the handful of triangles
// listed there. Any ray works; a long flat one walks many cells.
//
// A ray meets a triangle where it crosses the triangle's plane inside its
// edges, taken a hair wide (a point outside an edge by less than 1/10,000
// of the triangle's height across it counts), from either side; a ray that
// starts or ends on the plane does not cross it. Shared edges are met by
// both neighbours, so a ray down a seam never falls through.
class TriangleGrid {
 public:
  TriangleGrid() = default;
  // Three corners a triangle, in order.
  explicit TriangleGrid(const std::vector<glm::vec3>& corners);

  size_t triangleCount() const { return tris_.size(); }
  // Cells across x and z, and how many triangle entries they hold in all.
  int cellsX() const { return nx_; }
  int cellsZ() const { return nz_; }
  size_t entryCount() const { return entries_.size(); }

  // The nearest crossing of the segment from -> to at a fraction below
  // `fraction` (0 at from, 1 at to): true and `fraction` and `normal` set
  // (unit length, on the side `from` is on) when there is one.
  bool Raycast(const glm::vec3& from, const glm::vec3& to, float& fraction, glm::vec3& normal) const;

  // Whether a box penetrates a triangle (a touch is not enough): centre,
  // axes (unit columns) and half extents in the soup's space. Separating
  // axes, over the triangles listed in the cells under the box.
  bool OverlapsBox(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half) const;

 private:
  struct Triangle {
    glm::vec3 a, b, c;
    glm::vec3 n;  // (b - a) x (c - a), not normalised
    float d;      // n . a
    // For a point p of the plane, (p - a) . toB and (p - a) . toC are its
    // weights on b and on c (a's is what is left of 1).
    glm::vec3 toB, toC;
  };
  // Tests one triangle; narrows `fraction` on a nearer crossing.
  static bool Cross(const Triangle& t, const glm::vec3& from, const glm::vec3& to, float& fraction);
  // The triangle against a box at the origin along the axes.
  static bool Penetrates(const Triangle& t, const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half);

  std::vector<Triangle> tris_;
  glm::vec3 lo_{0}, hi_{0};  // bounds of every corner, a little wide
  float cell_ = 1;
  int nx_ = 0, nz_ = 0;
  std::vector<uint32_t> first_;    // per cell (x fastest): its first entry; one more at the end
  std::vector<uint32_t> entries_;  // triangle indices, cell by cell
};

}  // namespace fe
