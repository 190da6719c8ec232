/*
 * Builds a rounded rectangle as raw triangles in an ImGui draw list. CornerSegments picks how
 * finely to cut each arc, and FillRoundedRect reserves the exact space, then writes the vertices
 * and the indices that join them.
 */
#include "engine/render/backend/RoundedRect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace fe {

int CornerSegments(float r) {
  // For r = 8, step is about 0.58 and half pi / 0.58 is about 2.7, so 3 segments. The max keeps
  // acos in its domain for tiny radii.
  if (r <= 0) return 1;
  // Chord error r * (1 - cos(theta / 2)) <= 1/3 px.
  const float step = 2 * std::acos(std::max(0.f, 1 - 1 / (3 * r)));
  const int n = static_cast<int>(std::ceil(glm::half_pi<float>() / std::max(step, 1e-3f)));
  return std::clamp(n, 1, 16);
}

void FillRoundedRect(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 color, float radius) {
  const float w = b.x - a.x, h = b.y - a.y;
  if (w <= 0 || h <= 0 || (color & IM_COL32_A_MASK) == 0) return;
  // The radius is capped at half the shorter side: a 100x20 box with radius 50 gets 10.
  const float r = std::min(radius, std::min(w, h) / 2);
  if (r < 1) {
    dl->AddRectFilled(a, b, color);
    return;
  }
  const int n = CornerSegments(r);
  const int perCorner = n + 1, outline = 4 * perCorner;
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  // Same colour with zero alpha, so the edge fades without shifting in hue.
  const ImU32 clear = color & ~IM_COL32_A_MASK;
  const ImVec2 centre[4] = {{a.x + r, a.y + r}, {b.x - r, a.y + r}, {b.x - r, b.y - r}, {a.x + r, b.y - r}};
  // screen y grows down
  const float start[4] = {glm::pi<float>(), glm::three_over_two_pi<float>(), 0.f, glm::half_pi<float>()};

  // Vertices: the 4 inner corners, then the solid outline half a pixel
  // inside the edge, then the clear fringe half a pixel outside it.
  const int vtx = 4 + 2 * outline;
  // These counts must match what is written below. With n = 3 the outline has 16 points, giving 36
  // vertices and 6 + 24 + 36 + 96 = 162 indices.
  const int idx = 6 + 4 * 6 + 4 * n * 3 + outline * 6;
  dl->PrimReserve(idx, vtx);
  // Read after PrimReserve, which may restart the index count, and before PrimWriteVtx, which
  // advances it.
  const auto base = static_cast<ImDrawIdx>(dl->_VtxCurrentIdx);
  for (const ImVec2& c : centre) dl->PrimWriteVtx(c, uv, color);
  for (float off : {-0.5f, 0.5f})
    for (int k = 0; k < 4; ++k)
      for (int i = 0; i <= n; ++i) {
        const float t = start[k] + glm::half_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        const ImVec2 p(centre[k].x + std::cos(t) * (r + off), centre[k].y + std::sin(t) * (r + off));
        dl->PrimWriteVtx(p, uv, off < 0 ? color : clear);
      }
  auto tri = [&](int i, int j, int k) {
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + j));
    dl->PrimWriteIdx(static_cast<ImDrawIdx>(base + k));
  };
  // The modulo closes the ring: after the last outline point comes the first.
  auto solid = [&](int i) { return 4 + (i % outline); };
  auto fringe = [&](int i) { return 4 + outline + (i % outline); };
  tri(0, 1, 2);
  tri(0, 2, 3);
  for (int k = 0; k < 4; ++k) {
    const int first = k * perCorner, last = first + n;
    for (int i = first; i < last; ++i) tri(k, solid(i), solid(i + 1));  // the corner
    const int next = (k + 1) % 4;
    tri(k, solid(last), solid(last + 1));  // the side up to the next corner
    tri(k, solid(last + 1), next);
  }
  for (int i = 0; i < outline; ++i) {
    tri(solid(i), fringe(i), fringe(i + 1));
    tri(solid(i), fringe(i + 1), solid(i + 1));
  }
}

}  // namespace fe
