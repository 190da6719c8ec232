// What a frame draws and from where: the main camera, the light, the
// renderers that are shown, and the mirror from our frame into GL's.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraMath.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// Each test gets a fresh world. frame() builds anew on every call, so a test can change a
// component and ask again; the items point at renderers living in tw's world, so a FrameSetup must
// not outlive it.
class FrameSetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The untagged camera comes first, so simply taking the first camera would fail the tag test.
    // B and C are left out for different reasons, a hidden renderer and an inactive object, and
    // D's size is what the model test measures.
    tw.LoadJson(R"({"name":"T","objects":[
      {"name":"Other Camera","position":[50,0,0],"components":[{"type":"Camera"}]},
      {"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera"}]},
      {"name":"Sun","rotation":[90,0,0],"components":[{"type":"Light","fogEnd":123}]},
      {"name":"A","position":[0,0,0],"components":[{"type":"MeshRenderer","color":"#ff0000"}]},
      {"name":"B","components":[{"type":"MeshRenderer","visible":false}]},
      {"name":"C","active":false,"components":[{"type":"MeshRenderer"}]},
      {"name":"D","components":[{"type":"MeshRenderer","size":[2,2,2]}]}]})");
  }
  FrameSetup frame() { return BuildFrame(tw.world.activeScene(), {1280, 720}); }
  // Names come in the order of the frame's items, and the tests compare whole lists, so order
  // counts as well as membership.
  std::vector<std::string> drawn() {
    std::vector<std::string> names;
    for (auto& d : frame().items) names.push_back(d.renderer->gameObject().name());
    return names;
  }
  test::TestWorld tw;
};

TEST_F(FrameSetupTest, DrawsOnlyShownRenderers) {
  EXPECT_EQ(drawn(), (std::vector<std::string>{"A", "D"}));
  // A is hidden by its flag, B shown by it, and D's component disabled while still flagged
  // visible. C stays out because its object is inactive.
  tw.Find("A")->GetComponent<MeshRenderer>()->visible = false;
  tw.Find("B")->GetComponent<MeshRenderer>()->visible = true;
  tw.Find("D")->GetComponent<MeshRenderer>()->setEnabled(false);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"B"}));
}

TEST_F(FrameSetupTest, ColourSetByCodeIsWhatIsDrawn) {
  tw.Find("A")->GetComponent<MeshRenderer>()->SetColor({0, 0, 1, 1});
  EXPECT_EQ(frame().items.front().color, (Color{0, 0, 1, 1}));
}

TEST_F(FrameSetupTest, MainCameraIsTheTaggedOneAndLightComesFromTheScene) {
  const FrameSetup f = frame();
  ASSERT_NE(f.camera, nullptr);
  EXPECT_EQ(f.camera->gameObject().name(), "Main Camera");
  EXPECT_NEAR(f.lightDirection.y, -1, 1e-4);  // pitched 90 degrees: shining down
  EXPECT_EQ(f.fogEnd, 123);
  // With the tagged camera inactive, the frame falls back to the remaining one.
  tw.Find("Main Camera")->SetActive(false);
  EXPECT_EQ(frame().camera->gameObject().name(), "Other Camera");
}

TEST_F(FrameSetupTest, ProjectionKeepsOurHandedness) {
  const FrameSetup f = frame();
  const glm::mat4 vp = f.proj * f.view;
  struct Case {
    glm::vec3 world;
    bool inFront;
    int sideX, sideY;  // expected sign of (pixel - centre)
  };
  const Case cases[] = {
      {{0, 0, 0}, true, 0, 0},   {{3, 0, 0}, true, 1, 0},    {{0, 3, 0}, true, 0, -1},  // up: smaller pixel y
      {{-3, 0, 0}, true, -1, 0}, {{0, 0, -20}, false, 0, 0},
  };
  for (const auto& c : cases) {
    glm::vec2 px;
    float depth = 0;
    EXPECT_EQ(WorldToScreen(vp, c.world, {1280, 720}, px, &depth), c.inFront) << c.world.x << c.world.y << c.world.z;
    if (!c.inFront) continue;
    // Depth is measured along the view axis, not as a straight distance: (3, 0, 0) is about 10.44
    // from the camera at z = -10, yet its depth is 10.
    EXPECT_NEAR(depth, 10, 1e-3);
    // Half a pixel either way counts as centred, so rounding cannot put a centred point on a side.
    auto sign = [](float v) { return v > 0.5f ? 1 : (v < -0.5f ? -1 : 0); };
    EXPECT_EQ(sign(px.x - 640), c.sideX);
    EXPECT_EQ(sign(px.y - 360), c.sideY);
  }
  // Depth increases away from the camera inside the clip range.
  const glm::vec4 nearP = vp * glm::vec4(0, 0, 0, 1), farP = vp * glm::vec4(0, 0, 100, 1);
  EXPECT_LT(nearP.z / nearP.w, farP.z / farP.w);
  EXPECT_LT(farP.z / farP.w, 1);
}

// The camera at z = -10 looking along +z (default far clip): a box is left
// out only when all of it lies beyond one side of the view.
TEST_F(FrameSetupTest, BoxesWhollyOutOfViewAreTold) {
  const FrameSetup f = frame();
  const glm::mat4 vp = f.proj * f.view;
  struct Case {
    const char* name;
    glm::vec3 lo, hi;
    bool outside;
  };
  // The boxes across the near plane and round the camera have corners both before and behind it,
  // where w changes sign, and must still not be told as outside.
  const Case cases[] = {
      {"ahead", {-1, -1, -1}, {1, 1, 1}, false},
      {"behind the camera", {-1, -1, -14}, {1, 1, -12}, true},
      {"far to the right", {200, -1, -1}, {202, 1, 1}, true},
      {"far above", {-1, 200, -1}, {1, 202, 1}, true},
      {"across the near plane", {-1, -1, -12}, {1, 1, -8}, false},
      {"round the camera", {-50, -50, -50}, {50, 50, 50}, false},
      {"partly in from the left", {-40, -1, -1}, {0, 1, 1}, false},
      {"beyond the far clip", {-1, -1, 5000}, {1, 1, 5010}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(BoxOutsideView(vp, c.lo, c.hi), c.outside) << c.name;
}

TEST_F(FrameSetupTest, SizeScalesTheModel) {
  const FrameSetup f = frame();
  // D is the last item. Column 0 is the model's x axis, so its length is the x scale, 2.
  const glm::mat4& m = f.items.back().model;
  EXPECT_NEAR(glm::length(glm::vec3(m[0])), 2, 1e-5);
}

}  // namespace
}  // namespace fe
