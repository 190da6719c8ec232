// World canvases that are labels (runners' names) as the layout places
// them: readable far off, faded under a nearer one, kept off the screen's
// panels and edges.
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
  const UiItem* TextOf(const char* label) {
    for (const UiItem& it : frame.items)
      if (it.kind == UiItem::kText && it.object->parent() && it.object->parent()->name() == label) return &it;
    return nullptr;
  }

  test::TestWorld tw;
  const glm::vec2 screen{1280, 720};
  UiFrame frame;
};

TEST_F(WorldLabels, KeptReadableFadedUnderANearerOneAndOffThePanelsAndEdges) {
  ASSERT_NE(TextOf("Far"), nullptr);
  EXPECT_FLOAT_EQ(TextOf("Far")->fontPx, 15 * 0.8f) << "400 m off it keeps its least size";
  ASSERT_NE(TextOf("Close"), nullptr);
  EXPECT_FLOAT_EQ(TextOf("Close")->fontPx, 15 * 2.f) << "at the lens it grows no bigger than its most";
  ASSERT_NE(TextOf("Near"), nullptr);
  EXPECT_FLOAT_EQ(TextOf("Near")->runs.front().color.a, 1);
  ASSERT_NE(TextOf("Behind"), nullptr) << "a label behind a nearer one still shows";
  EXPECT_FLOAT_EQ(TextOf("Behind")->runs.front().color.a, 0.25f) << "but faded";
  EXPECT_EQ(TextOf("UnderPanel"), nullptr) << "a label over a panel is left out";
  EXPECT_EQ(TextOf("AtTheEdge"), nullptr) << "so is one cut by the screen's edge";
  for (const UiItem& it : frame.items) {
    if (it.kind == UiItem::kRect && it.object->parent()->name() == std::string("Behind")) {
      EXPECT_FLOAT_EQ(it.color.a, 0.25f) << "its plate fades with its text";
    }
  }
}

}  // namespace
}  // namespace fe
