// World canvases that are labels (runners' names) as the layout places
// them: readable far off, stacked above a nearer one or left out (never over
// it), kept off the screen's panels and edges.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// A label 100x20 canvas units, 0.01 m a unit, at a world place.
std::string Label(const char* name, float x, float y, float z) {
  return std::string(R"({"name":")") + name + R"(","position":[)" + std::to_string(x) + "," + std::to_string(y) + "," +
         std::to_string(z) +
         R"(],"components":[{"type":"Canvas","renderMode":"world","referenceResolution":[100,20],"worldScale":0.01,
     "label":true,"minPixelScale":0.8,"maxPixelScale":2,"coveredAlpha":0.25}],"children":[{"name":"Name",
     "components":[{"type":"RectTransform","size":[100,20]},{"type":"Image","color":"#000000ff"},
                   {"type":"Text","text":"小明","fontSize":15}]}]})";
}

// The text of the label canvas named `label`, if it is drawn.
const UiItem* TextIn(const UiFrame& f, const std::string& label) {
  for (const UiItem& it : f.items)
    if (it.kind == UiItem::kText && it.object->parent() && it.object->parent()->name() == label) return &it;
  return nullptr;
}

class WorldLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    // The camera looks along +z from 10 m back; a panel covers the top left of
    // the screen.
    tw.LoadJson(std::string(R"({"name":"T","objects":[
      {"name":"Cam","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera","fieldOfView":60}]},
      {"name":"Hud","components":[{"type":"Canvas"}],"children":[{"name":"Panel","position":[0,0,0],
        "components":[{"type":"RectTransform","size":[300,200],"anchor":[0,1],"pivot":[0,1]},
                      {"type":"Image","color":"#0f1724b8"}]}]},)") +
                Label("Far", 0, 0, 400) + "," + Label("Near", 1, -1, 0) + "," + Label("Behind", 1.05f, -1.02f, 3) +
                "," + Label("UnderPanel", -7, 4, 0) + "," + Label("AtTheEdge", 10.4f, 0, 0) + "," +
                Label("Close", 0, 0.1f, -9) + "]}");
    tw.Frames(1);
    frame = BuildUi(tw.world.activeScene(), screen, BuildFrame(tw.world.activeScene(), screen), {});
  }
  const UiItem* TextOf(const char* label) { return TextIn(frame, label); }

  test::TestWorld tw;
  const glm::vec2 screen{1280, 720};
  UiFrame frame;
};

TEST_F(WorldLabels, KeptReadableStackedAboveANearerOneAndOffThePanelsAndEdges) {
  ASSERT_NE(TextOf("Far"), nullptr);
  EXPECT_FLOAT_EQ(TextOf("Far")->fontPx, 15 * 0.8f) << "400 m off it keeps its least size";
  ASSERT_NE(TextOf("Close"), nullptr);
  EXPECT_FLOAT_EQ(TextOf("Close")->fontPx, 15 * 2.f) << "at the lens it grows no bigger than its most";
  ASSERT_NE(TextOf("Near"), nullptr);
  EXPECT_FLOAT_EQ(TextOf("Near")->runs.front().color.a, 1);
  ASSERT_NE(TextOf("Behind"), nullptr) << "a label behind a nearer one still shows";
  EXPECT_FLOAT_EQ(TextOf("Behind")->runs.front().color.a, 0.25f) << "faded";
  const glm::vec4 near = TextOf("Near")->px, behind = TextOf("Behind")->px;
  EXPECT_LE(behind.y + behind.w, near.y) << "and stacked above the nearer one, not over it";
  EXPECT_NEAR(behind.x, near.x, near.z * 0.2f) << "keeping to its runner's place across";
  EXPECT_EQ(TextOf("UnderPanel"), nullptr) << "a label over a panel is left out";
  EXPECT_EQ(TextOf("AtTheEdge"), nullptr) << "so is one cut by the screen's edge";
  for (const UiItem& it : frame.items) {
    if (it.kind == UiItem::kRect && it.object->parent()->name() == std::string("Behind")) {
      EXPECT_FLOAT_EQ(it.color.a, 0.25f) << "its plate fades with its text";
    }
  }
}

// A bunched field: ten labels almost on one spot, one behind the other. The
// nearest stays where it is, two more stack above it, the rest are left out:
// no two drawn labels overlap.
TEST(WorldLabelsBunched, StackAboveTheNearestOrAreLeftOutNeverOverlapping) {
  test::TestWorld tw;
  std::string objects = R"({"name":"Cam","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera"}]})";
  for (int k = 0; k < 10; ++k)
    objects += "," + Label(("R" + std::to_string(k)).c_str(), 0.05f * static_cast<float>(k % 3), 0, 0.4f * k);
  tw.LoadJson(R"({"name":"T","objects":[)" + objects + "]}");
  tw.Frames(1);
  const glm::vec2 screen{1280, 720};
  const UiFrame f = BuildUi(tw.world.activeScene(), screen, BuildFrame(tw.world.activeScene(), screen), {});
  std::vector<std::pair<std::string, glm::vec4>> drawn;
  for (int k = 0; k < 10; ++k)
    if (const UiItem* t = TextIn(f, "R" + std::to_string(k))) drawn.push_back({t->object->parent()->name(), t->px});
  ASSERT_EQ(drawn.size(), 3u) << "the nearest and a stack of two above it";
  EXPECT_EQ(drawn[0].first, "R0") << "the nearest keeps its place";
  EXPECT_FLOAT_EQ(TextIn(f, "R0")->runs.front().color.a, 1);
  for (size_t i = 0; i < drawn.size(); ++i)
    for (size_t k = i + 1; k < drawn.size(); ++k) {
      const glm::vec4 a = drawn[i].second, b = drawn[k].second;
      EXPECT_FALSE(a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w)
          << drawn[i].first << " overlaps " << drawn[k].first;
    }
}

}  // namespace
}  // namespace fe
