#include "engine/physics/TriangleGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/SegmentBox.h"

namespace fe {
namespace {

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Cells are about a quarter of a triangle across, and never more than 32
// per triangle (or 4,096 for a small soup), so memory follows the triangles:
// a road fills little of its bounds, and a ground ray then tests about four.
constexpr float kCellsPerTriangleSide = 4.f;
constexpr size_t kMinCellBudget = 4096, kCellsPerTriangle = 32;

// The cell along one axis that holds `value`, clamped into the grid.
int CellOf(float value, float origin, float cell, int n) {
  return std::clamp(static_cast<int>(std::floor((value - origin) / cell)), 0, n - 1);
}

}  // namespace

TriangleGrid::TriangleGrid(const std::vector<glm::vec3>& corners) {
  tris_.reserve(corners.size() / 3);
  for (size_t i = 0; i + 2 < corners.size(); i += 3) {
    const glm::vec3 &a = corners[i], &b = corners[i + 1], &c = corners[i + 2];
    if (!Finite(a) || !Finite(b) || !Finite(c)) continue;
    const glm::vec3 n = glm::cross(b - a, c - a);
    if (n == glm::vec3(0)) continue;  // no plane: no ray crosses it
    const float n2 = glm::dot(n, n);
    if (!std::isfinite(n2) || n2 == 0) continue;  // too large or too small to weigh points in
    tris_.push_back({a, b, c, n, glm::dot(n, a), glm::cross(c - a, n) / n2, glm::cross(n, b - a) / n2});
  }
  if (tris_.empty()) return;

  lo_ = hi_ = tris_[0].a;
  float sizes = 0;
  for (const Triangle& t : tris_) {
    const glm::vec3 tlo = glm::min(t.a, glm::min(t.b, t.c)), thi = glm::max(t.a, glm::max(t.b, t.c));
    lo_ = glm::min(lo_, tlo);
    hi_ = glm::max(hi_, thi);
    sizes += std::max(thi.x - tlo.x, thi.z - tlo.z);
  }
  // Rounding in the walk and the crossing test's slack both reach a little
  // past a triangle's bounds: every bound is taken that much wide.
  const float reach = std::max({std::abs(lo_.x), std::abs(lo_.y), std::abs(lo_.z), std::abs(hi_.x), std::abs(hi_.y),
                                std::abs(hi_.z), glm::length(hi_ - lo_)});
  const float pad = reach * 1e-5f + 1e-6f;
  lo_ -= pad;
  hi_ += pad;

  const float w = hi_.x - lo_.x, h = hi_.z - lo_.z;
  cell_ = std::max(sizes / static_cast<float>(tris_.size()) / kCellsPerTriangleSide, std::max(w, h) * 1e-4f);
  const size_t budget = std::max(kMinCellBudget, kCellsPerTriangle * tris_.size());
  auto cellsAlong = [&](float extent) { return std::max(1, static_cast<int>(std::ceil(extent / cell_))); };
  while (static_cast<size_t>(cellsAlong(w)) * static_cast<size_t>(cellsAlong(h)) > budget) cell_ *= 1.25f;
  nx_ = cellsAlong(w);
  nz_ = cellsAlong(h);

  // Calls `use` with each cell the triangle's x-z shadow (taken wide)
  // overlaps: the cells of its bounds, less those an edge's outward normal
  // separates from it (long thin road triangles lie across few of them).
  auto forCells = [&](const Triangle& t, auto&& use) {
    const glm::vec3 tlo = glm::min(t.a, glm::min(t.b, t.c)), thi = glm::max(t.a, glm::max(t.b, t.c));
    const float p = std::max(thi.x - tlo.x, std::max(thi.y - tlo.y, thi.z - tlo.z)) * 1e-3f + pad + cell_ * 1e-4f;
    const int x0 = CellOf(tlo.x - p, lo_.x, cell_, nx_), x1 = CellOf(thi.x + p, lo_.x, cell_, nx_);
    const int z0 = CellOf(tlo.z - p, lo_.z, cell_, nz_), z1 = CellOf(thi.z + p, lo_.z, cell_, nz_);
    const glm::vec2 corner[3] = {{t.a.x, t.a.z}, {t.b.x, t.b.z}, {t.c.x, t.c.z}};
    const float half = cell_ * 0.5f + p;
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        const glm::vec2 centre(lo_.x + (static_cast<float>(x) + 0.5f) * cell_,
                               lo_.z + (static_cast<float>(z) + 0.5f) * cell_);
        bool apart = false;
        for (int e = 0; e < 3 && !apart; ++e) {
          const glm::vec2 from = corner[e], edge = corner[(e + 1) % 3] - from;
          const glm::vec2 n(-edge.y, edge.x);
          if (n == glm::vec2(0)) continue;
          const float side = glm::dot(n, corner[(e + 2) % 3] - from);
          const float lo = std::min(0.f, side), hi = std::max(0.f, side);
          const float c = glm::dot(n, centre - from), r = half * (std::abs(n.x) + std::abs(n.y));
          apart = c + r < lo || c - r > hi;
        }
        if (!apart) use(static_cast<size_t>(z) * nx_ + x);
      }
  };
  first_.assign(static_cast<size_t>(nx_) * nz_ + 1, 0);
  for (const Triangle& t : tris_) forCells(t, [&](size_t cell) { ++first_[cell + 1]; });
  for (size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
  entries_.resize(first_.back());
  std::vector<uint32_t> fill(first_.begin(), first_.end() - 1);
  for (uint32_t i = 0; i < tris_.size(); ++i) forCells(tris_[i], [&](size_t cell) { entries_[fill[cell]++] = i; });
}

bool TriangleGrid::Cross(const Triangle& t, const glm::vec3& from, const glm::vec3& to, float& fraction) {
  const float da = glm::dot(t.n, from) - t.d, db = glm::dot(t.n, to) - t.d;
  if (da * db >= 0) return false;  // one side, or starting or ending on the plane
  const float f = da / (da - db);
  if (!(f < fraction)) return false;
  const glm::vec3 p = from * (1 - f) + to * f - t.a;
  // Inside, or outside an edge by under 1/10,000 of the height across it:
  // no corner's weight below -1e-4.
  constexpr float kSlack = -1e-4f;
  const float wb = glm::dot(p, t.toB), wc = glm::dot(p, t.toC);
  if (wb < kSlack || wc < kSlack || 1 - wb - wc < kSlack) return false;
  fraction = f;
  return true;
}

bool TriangleGrid::Raycast(const glm::vec3& from, const glm::vec3& to, float& fraction, glm::vec3& normal) const {
  if (tris_.empty() || !Finite(from) || !Finite(to)) return false;
  const glm::vec3 d = to - from;
  // The part of the segment inside the bounds, and before the best so far.
  float t0 = 0, t1 = std::min(fraction, 1.f);
  if (!ClipSegmentToBox(from, d, lo_, hi_, t0, t1)) return false;

  // Walk the cells the segment's x-z shadow crosses, in order, until the
  // best crossing lies before the cell being left.
  const float inf = std::numeric_limits<float>::infinity();
  const glm::vec3 start = from + d * t0;
  int x = std::clamp(static_cast<int>(std::floor((start.x - lo_.x) / cell_)), 0, nx_ - 1);
  int z = std::clamp(static_cast<int>(std::floor((start.z - lo_.z) / cell_)), 0, nz_ - 1);
  const int stepX = d.x > 0 ? 1 : -1, stepZ = d.z > 0 ? 1 : -1;
  auto boundary = [&](int cell, int step, float origin, float o, float dir) {
    if (dir == 0) return inf;
    return (origin + static_cast<float>(cell + (step > 0 ? 1 : 0)) * cell_ - o) / dir;
  };
  float nextX = boundary(x, stepX, lo_.x, from.x, d.x), nextZ = boundary(z, stepZ, lo_.z, from.z, d.z);
  const Triangle* met = nullptr;
  for (;;) {
    const size_t cell = static_cast<size_t>(z) * nx_ + x;
    for (uint32_t e = first_[cell], end = first_[cell + 1]; e < end; ++e)
      if (const Triangle& t = tris_[entries_[e]]; Cross(t, from, to, fraction)) met = &t;
    const float leave = std::min(nextX, nextZ);
    if (leave >= t1 || fraction <= leave) break;
    if (nextX < nextZ) {
      x += stepX;
      if (x < 0 || x >= nx_) break;
      nextX = boundary(x, stepX, lo_.x, from.x, d.x);
    } else {
      z += stepZ;
      if (z < 0 || z >= nz_) break;
      nextZ = boundary(z, stepZ, lo_.z, from.z, d.z);
    }
  }
  if (!met) return false;
  const glm::vec3 u = glm::normalize(met->n);
  normal = glm::dot(met->n, from) - met->d > 0 ? u : -u;
  return true;
}

bool TriangleGrid::Penetrates(const Triangle& t, const glm::vec3& centre, const glm::mat3& axes,
                              const glm::vec3& half) {
  // The corners in the box's frame.
  const glm::mat3 into = glm::transpose(axes);
  const glm::vec3 v[3] = {into * (t.a - centre), into * (t.b - centre), into * (t.c - centre)};
  // Apart along an axis where the corners' spread clears the box's.
  auto apart = [&](const glm::vec3& axis) {
    const float p0 = glm::dot(axis, v[0]), p1 = glm::dot(axis, v[1]), p2 = glm::dot(axis, v[2]);
    const float r = half.x * std::abs(axis.x) + half.y * std::abs(axis.y) + half.z * std::abs(axis.z);
    return std::min({p0, p1, p2}) >= r || std::max({p0, p1, p2}) <= -r;
  };
  for (int k = 0; k < 3; ++k) {
    glm::vec3 axis(0);
    axis[k] = 1;
    if (apart(axis)) return false;
  }
  if (apart(glm::cross(v[1] - v[0], v[2] - v[0]))) return false;
  const glm::vec3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
  for (const glm::vec3& e : edges)
    for (int k = 0; k < 3; ++k) {
      glm::vec3 side(0);
      side[k] = 1;
      const glm::vec3 axis = glm::cross(e, side);
      // An edge along a box axis adds nothing the box's faces did not.
      if (glm::dot(axis, axis) <= 1e-12f * glm::dot(e, e)) continue;
      if (apart(axis)) return false;
    }
  return true;
}

bool TriangleGrid::OverlapsBox(const glm::vec3& centre, const glm::mat3& axes, const glm::vec3& half) const {
  if (tris_.empty() || !Finite(centre) || !Finite(half)) return false;
  const glm::vec3 reach = glm::abs(axes[0]) * half.x + glm::abs(axes[1]) * half.y + glm::abs(axes[2]) * half.z;
  const glm::vec3 lo = centre - reach, hi = centre + reach;
  if (hi.x < lo_.x || lo.x > hi_.x || hi.y < lo_.y || lo.y > hi_.y || hi.z < lo_.z || lo.z > hi_.z) return false;
  const int x0 = CellOf(lo.x, lo_.x, cell_, nx_), x1 = CellOf(hi.x, lo_.x, cell_, nx_);
  const int z0 = CellOf(lo.z, lo_.z, cell_, nz_), z1 = CellOf(hi.z, lo_.z, cell_, nz_);
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      const size_t cell = static_cast<size_t>(z) * nx_ + x;
      for (uint32_t e = first_[cell]; e < first_[cell + 1]; ++e)
        if (Penetrates(tris_[entries_[e]], centre, axes, half)) return true;
    }
  return false;
}

}  // namespace fe
