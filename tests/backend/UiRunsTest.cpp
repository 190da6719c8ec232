// How the UI's triangles are painted: only triangles wholly on the atlas's
// white texel skip the texture, only those opaque at every corner skip
// blending, and the runs keep the drawing order (a label drawn over a panel
// stays over it).
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "backend/ImGuiFrame.h"
#include "engine/render/backend/RoundedRect.h"
#include "engine/render/backend/UiRuns.h"

namespace fe {
namespace {

const ImVec2 kWhite(0.25f, 0.75f);
constexpr ImU32 kOpaqueRed = IM_COL32(255, 0, 0, 255);
constexpr ImU32 kClearRed = IM_COL32(255, 0, 0, 0);
constexpr ImU32 kHalfBlue = IM_COL32(0, 0, 255, 128);

// A corner: its texture place and colour.
struct Corner {
  ImVec2 uv;
  ImU32 col;
};

struct RunsCase {
  const char* name;
  std::vector<std::vector<Corner>> triangles;
  bool atlas;
  std::vector<UiRun> expected;
};

void PrintTo(const RunsCase& c, std::ostream* os) { *os << c.name; }

class UiRunsTest : public ::testing::TestWithParam<RunsCase> {};

TEST_P(UiRunsTest, SplitsByPaintInDrawingOrder) {
  const RunsCase& c = GetParam();
  std::vector<ImDrawVert> vtx;
  std::vector<ImDrawIdx> idx;
  // Corners are stored in reverse so that indices, not vertex order, decide.
  for (auto& t : c.triangles)
    for (const Corner& k : t) vtx.push_back({ImVec2(0, 0), k.uv, k.col});
  std::reverse(vtx.begin(), vtx.end());
  for (size_t i = 0; i < vtx.size(); ++i) idx.push_back(static_cast<ImDrawIdx>(vtx.size() - 1 - i));
  const auto runs = SplitUiRuns(vtx.data(), idx.data(), static_cast<unsigned>(idx.size()), kWhite, c.atlas);
  ASSERT_EQ(runs.size(), c.expected.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].paint, c.expected[i].paint) << "run " << i;
    EXPECT_EQ(runs[i].first, c.expected[i].first) << "run " << i;
    EXPECT_EQ(runs[i].count, c.expected[i].count) << "run " << i;
  }
}

const Corner kSolid{kWhite, kOpaqueRed}, kFringe{kWhite, kClearRed}, kTranslucent{kWhite, kHalfBlue};
const Corner kGlyph{ImVec2(0.5f, 0.5f), kOpaqueRed};
const Corner kNearlyWhite{ImVec2(0.25f, 0.7501f), kOpaqueRed};

INSTANTIATE_TEST_SUITE_P(
    Triangles, UiRunsTest,
    ::testing::Values(
        RunsCase{"nothing", {}, true, {}},
        RunsCase{
            "opaque_merge", {{kSolid, kSolid, kSolid}, {kSolid, kSolid, kSolid}}, true, {{UiPaint::kOpaque, 0, 6}}},
        RunsCase{"one_clear_corner_blends", {{kSolid, kSolid, kFringe}}, true, {{UiPaint::kBlended, 0, 3}}},
        RunsCase{"translucent_blends", {{kTranslucent, kTranslucent, kTranslucent}}, true, {{UiPaint::kBlended, 0, 3}}},
        RunsCase{"one_glyph_corner_samples", {{kSolid, kGlyph, kSolid}}, true, {{UiPaint::kTextured, 0, 3}}},
        RunsCase{"near_the_white_texel_samples", {{kSolid, kSolid, kNearlyWhite}}, true, {{UiPaint::kTextured, 0, 3}}},
        RunsCase{"another_texture_always_samples", {{kSolid, kSolid, kSolid}}, false, {{UiPaint::kTextured, 0, 3}}},
        RunsCase{"order_kept",
                 {{kSolid, kSolid, kSolid},
                  {kTranslucent, kSolid, kSolid},
                  {kFringe, kFringe, kSolid},
                  {kGlyph, kGlyph, kGlyph},
                  {kSolid, kSolid, kSolid}},
                 true,
                 {{UiPaint::kOpaque, 0, 3},
                  {UiPaint::kBlended, 3, 6},
                  {UiPaint::kTextured, 9, 3},
                  {UiPaint::kOpaque, 12, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// What ImGui itself draws: an opaque rounded panel is an opaque inside with a
// blended soft edge, and a label on it samples the font after both.
TEST(UiRunsTest, PanelWithLabel) {
  test::ImGuiFrame frame;
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  FillRoundedRect(dl, {20, 20}, {220, 100}, IM_COL32(40, 60, 90, 255), 12);
  dl->AddText({40, 40}, IM_COL32(255, 255, 255, 255), "Go");
  const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
  const auto runs =
      SplitUiRuns(dl->VtxBuffer.Data, dl->IdxBuffer.Data, static_cast<unsigned>(dl->IdxBuffer.Size), white, true);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[0].paint, UiPaint::kOpaque);
  EXPECT_EQ(runs[1].paint, UiPaint::kBlended);
  EXPECT_EQ(runs[2].paint, UiPaint::kTextured);
  EXPECT_EQ(runs[2].count, 12u) << "two glyphs, two triangles each";
  EXPECT_EQ(runs[2].first + runs[2].count, static_cast<unsigned>(dl->IdxBuffer.Size));
}

}  // namespace
}  // namespace fe
