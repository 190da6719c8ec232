#pragma once
#include <imgui.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/ui/Widgets.h"

namespace fe {

inline ImU32 ImColour(const Color& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a)); }

inline int HorizontalOf(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
inline int VerticalOf(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

// A piece of a line in one colour; it views the run it comes from.
struct UiPiece {
  std::string_view text;
  Color color;
};
// Runs split into lines of pieces at '\n': the first `maxLines` lines, so
// that a long text costs no more than the lines that are drawn.
using UiTextLine = std::vector<UiPiece>;
std::vector<UiTextLine> SplitUiLines(const std::vector<Text::Run>& runs, size_t maxLines = SIZE_MAX);
// The pieces view the runs: a temporary's would dangle.
std::vector<UiTextLine> SplitUiLines(std::vector<Text::Run>&&, size_t = SIZE_MAX) = delete;

// How many bytes of `text`, in whole characters, fit in `room` pixels after
// `width` pixels already taken at `px`; their advance is added to `width`.
// It reads only what fits, however long the text.
size_t FitWhole(std::string_view text, const ImFont& font, float px, float room, float& width);

// A label: its lines in `rect` (window pixels x, y, w, h) by its alignment.
// It shows what fits: each line up to the last whole character inside the
// rect's width, and the lines whose glyphs fit its height (the first always:
// a line's box is a little taller than its glyphs). So a text's length never
// costs a frame more than the rect holds.
void DrawUiText(ImDrawList& dl, const ImFont& font, const std::vector<Text::Run>& runs, glm::vec4 rect, float px,
                TextAnchor align, bool bold);

}  // namespace fe
