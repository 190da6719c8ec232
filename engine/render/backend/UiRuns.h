#pragma once
#include <imgui.h>

#include <vector>

namespace fe {

// How a stretch of UI triangles is painted. ImGui draws its solid shapes
// with the font atlas's white texel: those need no texture lookup, and where
// all three corners are opaque, no blending either (blending an opaque
// colour gives that colour). The picture is the same; the rasteriser does
// less per pixel.
enum class UiPaint { kOpaque, kBlended, kTextured };

// Consecutive triangles painted alike, as index offsets into a command.
struct UiRun {
  UiPaint paint;
  unsigned first, count;  // in indices
};

// The runs of `count` indices (whole triangles) of a command whose vertices
// start at `vtx`. `whiteUv` is the atlas's white texel; `atlas` says whether
// the command samples the atlas at all (another texture is always sampled).
// Runs keep the drawing order.
std::vector<UiRun> SplitUiRuns(const ImDrawVert* vtx, const ImDrawIdx* idx, unsigned count, ImVec2 whiteUv, bool atlas);

}  // namespace fe
