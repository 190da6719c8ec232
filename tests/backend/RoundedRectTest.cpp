// The UI's rounded panels: the solid pieces cover the rounded shape exactly
// once (no overlaps that would show as darker seams on a translucent panel),
// the soft edge stays within half a pixel outside it, and apart from the
// middle rectangle no triangle spans the panel.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "backend/ImGuiFrame.h"
#include "engine/render/backend/RoundedRect.h"

namespace fe {
namespace {

using test::ImGuiFrame;

struct PanelCase {
  const char* name;
  ImVec2 a, b;
  float radius;
};

class RoundedRectTest : public ::testing::TestWithParam<PanelCase> {};

TEST_P(RoundedRectTest, CoversTheShapeOnceWithSmallPieces) {
  ImGuiFrame frame;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const PanelCase& c = GetParam();
  const ImU32 color = IM_COL32(15, 23, 36, 153);
  FillRoundedRect(dl, c.a, c.b, color, c.radius);

  const float w = c.b.x - c.a.x, h = c.b.y - c.a.y;
  const float r = std::min(c.radius, std::min(w, h) / 2);
  ASSERT_GT(dl->IdxBuffer.Size, 0);
  ASSERT_EQ(dl->IdxBuffer.Size % 3, 0);
  double solidArea = 0;
  int spanning = 0;
  for (int t = 0; t < dl->IdxBuffer.Size; t += 3) {
    const ImDrawVert* v[3];
    bool solid = true;
    ImVec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (int k = 0; k < 3; ++k) {
      v[k] = &dl->VtxBuffer[dl->IdxBuffer[t + k]];
      solid = solid && v[k]->col == color;
      EXPECT_TRUE(v[k]->col == color || v[k]->col == (color & ~IM_COL32_A_MASK)) << "triangle " << t / 3;
      EXPECT_GE(v[k]->pos.x, c.a.x - 0.51f);
      EXPECT_LE(v[k]->pos.x, c.b.x + 0.51f);
      EXPECT_GE(v[k]->pos.y, c.a.y - 0.51f);
      EXPECT_LE(v[k]->pos.y, c.b.y + 0.51f);
      lo = ImVec2(std::min(lo.x, v[k]->pos.x), std::min(lo.y, v[k]->pos.y));
      hi = ImVec2(std::max(hi.x, v[k]->pos.x), std::max(hi.y, v[k]->pos.y));
    }
    if (solid)
      solidArea += std::abs((v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                            (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y)) /
                   2;
    if ((hi.x - lo.x) * (hi.y - lo.y) > 0.5f * w * h) ++spanning;
  }
  // The solid part is the shape shrunk by half a pixel; overlapping pieces
  // would add up to more, gaps to less.
  const double inner = r >= 1 ? (w - 1.0) * (h - 1.0) - (4 - glm::pi<double>()) * (r - 0.5) * (r - 0.5) : w * h;
  EXPECT_NEAR(solidArea, inner, inner * 0.01) << "radius " << r;
  EXPECT_LE(spanning, 2) << "only the middle rectangle may span the panel";
}

INSTANTIATE_TEST_SUITE_P(Panels, RoundedRectTest,
                         ::testing::Values(PanelCase{"square_corners", {10, 10}, {370, 245}, 0},
                                           PanelCase{"workout_panel", {24, 24}, {384, 260}, 20},
                                           PanelCase{"small_radius", {100, 50}, {160, 80}, 4},
                                           PanelCase{"pill", {520, 608}, {760, 684}, 38},
                                           PanelCase{"radius_beyond_half", {0, 0}, {200, 40}, 90}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RoundedRectTest, InvisiblePanelsAddNothing) {
  ImGuiFrame frame;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  const int before = dl->IdxBuffer.Size;
  FillRoundedRect(dl, {0, 0}, {100, 100}, IM_COL32(255, 255, 255, 0), 10);
  FillRoundedRect(dl, {50, 50}, {50, 90}, IM_COL32(255, 255, 255, 255), 10);
  FillRoundedRect(dl, {50, 50}, {10, 10}, IM_COL32(255, 255, 255, 255), 10);
  EXPECT_EQ(dl->IdxBuffer.Size, before);
}

TEST(RoundedRectTest, CornerArcsStayWithinAThirdOfAPixel) {
  for (float r : {1.f, 4.f, 12.f, 20.f, 38.f, 120.f}) {
    const int n = CornerSegments(r);
    const double sag = r * (1 - std::cos(glm::pi<double>() / 4 / n));
    EXPECT_LE(sag, 1.0 / 3 + 1e-6) << "radius " << r << ", " << n << " segments";
  }
}

}  // namespace
}  // namespace fe
