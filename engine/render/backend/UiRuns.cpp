/*
 * Splits an ImGui index list into runs of triangles painted alike, merging each triangle into the
 * run before it when the paint matches.
 */
#include "engine/render/backend/UiRuns.h"

namespace fe {

std::vector<UiRun> SplitUiRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv,
                               bool atlas) {
  std::vector<UiRun> runs;
  for (unsigned t = 0; t + 2 < count; t += 3) {
    UiPaint paint = UiPaint::kOpaque;
    for (unsigned k = t; k < t + 3; ++k) {
      const ImDrawVert& v = vtx[idx[k]];
      // One corner off the white texel settles the triangle, whatever its alpha.
      if (!atlas || v.uv.x != whiteUv.x || v.uv.y != whiteUv.y) {
        paint = UiPaint::kTextured;
        break;
      }
      if ((v.col & IM_COL32_A_MASK) != IM_COL32_A_MASK) paint = UiPaint::kBlended;
    }
    if (!runs.empty() && runs.back().paint == paint)
      runs.back().count += 3;
    else
      runs.push_back({paint, t, 3});
  }
  return runs;
}

}  // namespace fe
