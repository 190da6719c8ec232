// A label shows what fits its rect, in whole characters, and draws no more
// than that however long its text: a megabyte of text costs what the rect holds.
#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "backend/ImGuiFrame.h"
#include "engine/render/backend/UiText.h"

namespace fe {
namespace {

using test::ImGuiFrame;

// ImGui's own font: every character (a missing one drawn as its fallback)
// advances the same at its size.
const ImFont& DefaultFont() { return *ImGui::GetIO().Fonts->Fonts[0]; }

float Advance() { return DefaultFont().GetCharAdvance('a'); }

// The vertices a label leaves in a fresh draw list, and the rightmost x.
struct Drawn {
  int vertices = 0;
  float right = 0;
};
Drawn Draw(const std::string& text, glm::vec4 rect, TextAnchor align = TextAnchor::MiddleLeft) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const int before = dl->VtxBuffer.Size;
  const float px = DefaultFont().FontSize;
  DrawUiText(*dl, DefaultFont(), {{text, Color::White()}}, rect, px, align, false);
  Drawn d;
  d.vertices = dl->VtxBuffer.Size - before;
  for (int i = before; i < dl->VtxBuffer.Size; ++i) d.right = std::max(d.right, dl->VtxBuffer[i].pos.x);
  return d;
}

TEST(UiText, FitWholeTakesWholeCharactersThatFit) {
  ImGuiFrame frame;
  const float a = Advance(), px = DefaultFont().FontSize;
  struct Case {
    std::string text;
    float room;  // in advances
    size_t bytes;
  };
  const Case cases[] = {
      {"abcdef", 3, 3},
      {"abcdef", 3.5f, 3},
      {"abcdef", 10, 6},
      {"", 5, 0},
      {"\xe5\xb0\x8f\xe6\x98\x8e", 1.5f, 3},  // 小明: one whole character, never half of the next
      {"\xe5\xb0\x8f\xe6\x98\x8e", 0.5f, 0},
      {"a\xff"
       "b",
       2, 2},  // a bad byte is one character (U+FFFD)
  };
  for (const Case& c : cases) {
    float width = 0;
    EXPECT_EQ(FitWhole(c.text, DefaultFont(), px, c.room * a, width), c.bytes) << c.text << " in " << c.room;
    EXPECT_LE(width, c.room * a);
  }
}

TEST(UiText, ALabelDrawsWhatFitsItsRectHoweverLongItsText) {
  ImGuiFrame frame;
  const float a = Advance(), h = DefaultFont().FontSize * 1.15f;
  const glm::vec4 rect{100, 100, 20 * a, h};  // twenty characters, one line
  const Drawn twenty = Draw(std::string(20, 'a'), rect);
  ASSERT_GT(twenty.vertices, 0);
  for (const size_t length : {21u, 1000u, 1'000'000u}) {
    const Drawn d = Draw(std::string(length, 'a'), rect);
    EXPECT_EQ(d.vertices, twenty.vertices) << length;
    EXPECT_LE(d.right, rect.x + rect.z + 0.5f) << length;
  }
  // Centred or to the right, the cut line stays inside the rect too.
  for (const TextAnchor align : {TextAnchor::MiddleCenter, TextAnchor::MiddleRight}) {
    const Drawn d = Draw(std::string(5000, 'a'), rect, align);
    EXPECT_EQ(d.vertices, twenty.vertices);
    EXPECT_LE(d.right, rect.x + rect.z + 0.5f);
  }
  // Lines below the rect's height are not drawn: three fit here.
  const glm::vec4 three{100, 100, 20 * a, 3 * h};
  std::string lines;
  for (int i = 0; i < 100000; ++i) lines += "a\n";
  EXPECT_EQ(Draw(lines, three).vertices, Draw("a\na\na", three).vertices);
  // A single line whose box is taller than its rect still shows.
  EXPECT_EQ(Draw("aaa", {100, 100, 20 * a, h * 0.9f}).vertices, Draw("aaa", rect).vertices);
}

}  // namespace
}  // namespace fe
