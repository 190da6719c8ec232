/*
 * Lays out and draws coloured text in a rectangle with ImGui's draw list. DrawUiText works out how
 * many lines fit the height, has SplitUiLines cut the runs into that many lines, and has FitWhole
 * cut each piece at the width left. A line is measured whole before any of it is drawn, because
 * centring and right alignment need its final width.
 */
#include "engine/render/backend/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Utf8.h"

namespace fe {
namespace {

// A run of a line that is drawn: its first `bytes` and their width.
struct Shown {
  const UiPiece* run;
  size_t bytes;
  float width;
};

}  // namespace

// Starts with one line, so no runs at all give one empty line, and a run without '\n' goes on with
// the current line: "a\nb" then "c" gives {a} and {b, c}.
std::vector<UiTextLine> SplitUiLines(const std::vector<Text::Run>& runs, size_t maxLines) {
  std::vector<UiTextLine> lines(1);
  if (maxLines == 0) return {};
  for (auto& r : runs) {
    const std::string_view text(r.text);
    size_t start = 0;
    for (;;) {
      const size_t nl = text.find('\n', start);
      const std::string_view piece =
          text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
      if (!piece.empty()) lines.back().push_back({piece, r.color});
      if (nl == std::string_view::npos) break;
      // The newline that would open a line too many ends the work: with maxLines 2, "a\nb\nc"
      // stops at the second '\n' and c is not looked at.
      if (lines.size() == maxLines) return lines;
      lines.emplace_back();
      start = nl + 1;
    }
  }
  return lines;
}

size_t FitWhole(std::string_view text, const ImFont& font, float px, float room, float& width) {
  const float scale = px / font.FontSize;
  size_t at = 0;
  while (at < text.size()) {
    const utf8::Decoded d = utf8::DecodeAt(text, at);
    // As ImGui measures: a bad step is U+FFFD, a return takes no room.
    const char32_t cp = d.valid ? d.codePoint : utf8::kReplacement;
    const float advance =
        cp == '\r' ? 0
                   : font.GetCharAdvance(static_cast<ImWchar>(cp <= IM_UNICODE_CODEPOINT_MAX ? cp : 0xFFFD)) * scale;
    if (width + advance > room) break;
    width += advance;
    at += d.size;
  }
  return at;
}

void DrawUiText(ImDrawList& dl, const ImFont& font, const std::vector<Text::Run>& runs, glm::vec4 r, float px,
                TextAnchor align, bool bold) {
  if (px < 1) return;
  const float lineH = px * 1.15f;
  // The last line needs room for px only, not for lineH. With px 20 lineH is 23, and a height of
  // 67 gives 47 / 23 = 2, plus 1: three lines, which take 2 * 23 + 20 = 66.
  const size_t fitting = r.w > px ? static_cast<size_t>((r.w - px) / lineH) + 1 : 1;
  const auto lines = SplitUiLines(runs, fitting);
  const size_t count = std::min(lines.size(), fitting);
  const float total = lineH * static_cast<float>(count);
  // Half a pixel more: the rounding of where a line starts can take it.
  const float room = r.z + 0.5f;
  float y = r.y;
  if (VerticalOf(align) == 1) y = r.y + (r.w - total) / 2;
  if (VerticalOf(align) == 2) y = r.y + r.w - total;
  std::vector<Shown> shown;
  auto* f = const_cast<ImFont*>(&font);  // AddText takes a mutable font and does not change it
  for (size_t i = 0; i < count; ++i) {
    shown.clear();
    float w = 0;
    for (const auto& piece : lines[i]) {
      const float before = w;
      const size_t bytes = FitWhole(piece.text, font, px, room, w);
      if (bytes) shown.push_back({&piece, bytes, w - before});
      // A piece cut short ends its line; otherwise a narrower character of the next piece could
      // still fit and appear right after the gap.
      if (bytes < piece.text.size()) break;
    }
    float x = r.x;
    if (HorizontalOf(align) == 1) x = r.x + (r.z - w) / 2;
    if (HorizontalOf(align) == 2) x = r.x + r.z - w;
    const float top = std::round(y + (lineH - px) / 2);
    for (const Shown& s : shown) {
      const ImU32 c = ImColour(s.run->color);
      const char* begin = s.run->text.data();
      dl.AddText(f, px, ImVec2(std::round(x), top), c, begin, begin + s.bytes);
      if (bold) dl.AddText(f, px, ImVec2(std::round(x) + 1, top), c, begin, begin + s.bytes);
      // The sum stays unrounded and only the drawing position is rounded, so rounding errors do
      // not add up along the line.
      x += s.width;
    }
    y += lineH;
  }
}

}  // namespace fe
