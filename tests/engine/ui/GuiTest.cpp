// The immediate-mode GUI pass: recorded elements, presses by caption and by
// pointer position, styles copied from the skin.
#include <gtest/gtest.h>

#include "engine/core/TypeRegistration.h"
#include "engine/ui/Gui.h"
#include "support/TestWorld.h"

namespace fe {

class GuiPanel : public Component {
 public:
  std::vector<std::string> pressed;
  std::string firstCaption = "Red";
  void OnGUI() override {
    GUIStyle big = gui::skin().button();
    big.fontSize = 30;
    if (gui::Button({10, 10, 200, 100}, firstCaption, big)) pressed.push_back(firstCaption);
    if (gui::Button({10, 110, 200, 100}, "Blue", big)) pressed.push_back("Blue");
    GUIStyle label;
    label.fontSize = 20;
    label.textColor = Color::White();
    gui::Label({10, 300, 100, 20}, "FPS: 60", label);
  }
};
}  // namespace fe

using fe::GuiPanel;
FE_REGISTER(GuiPanel) {}

namespace fe {
namespace {

class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadJson(R"({"name":"T","objects":[{"name":"P","components":[{"type":"GuiPanel"}]}]})");
    panel = tw.Find("P")->GetComponent<GuiPanel>();
    gui = GuiSystem::Of(tw.world);
    ASSERT_NE(gui, nullptr);
  }
  test::TestWorld tw;
  GuiPanel* panel = nullptr;
  GuiSystem* gui = nullptr;
};

TEST_F(GuiTest, PassIsRecordedWithRectanglesAndStyles) {
  tw.Frames(1);
  const auto& e = gui->lastPass();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].kind, GuiSystem::Element::kButton);
  EXPECT_EQ(e[1].text, "Blue");
  EXPECT_EQ(e[1].rect, glm::vec4(10, 110, 200, 100));
  EXPECT_EQ(e[1].style.fontSize, 30);
  EXPECT_EQ(e[1].style.alignment, TextAnchor::MiddleCenter);  // from the skin's button
  EXPECT_EQ(e[2].kind, GuiSystem::Element::kLabel);
  EXPECT_EQ(e[2].style.alignment, TextAnchor::UpperLeft);
  EXPECT_EQ(e[2].style.textColor, Color::White());
  // The skin itself is untouched by the copy's change.
  EXPECT_EQ(gui::skin().button().fontSize, 0);
}

TEST_F(GuiTest, PressByCaptionWorksInTheNextPassOnly) {
  gui->PressNext("Blue");
  tw.Frames(1);
  EXPECT_EQ(panel->pressed, (std::vector<std::string>{"Blue"}));
  tw.Frames(2);
  EXPECT_EQ(panel->pressed.size(), 1u);

  gui->PressNext("Green");
  tw.Frames(1);
  EXPECT_EQ(panel->pressed.size(), 1u);
  EXPECT_TRUE(tw.Logged("no button \"Green\""));
}

TEST_F(GuiTest, PointerPressHitsTheButtonUnderIt) {
  tw.Frames(1);
  EXPECT_EQ(gui->ButtonAt({50, 150}), 1);
  EXPECT_EQ(gui->ButtonAt({50, 305}), -1);  // the label takes no press
  EXPECT_EQ(gui->ButtonAt({500, 500}), -1);
  gui->PressElement(static_cast<size_t>(gui->ButtonAt({50, 50})));
  tw.Frames(1);
  EXPECT_EQ(panel->pressed, (std::vector<std::string>{"Red"}));

  // If the layout changed under the pointer, the press is not given to a
  // different button.
  gui->PressElement(0);
  panel->firstCaption = "Quit";
  tw.Frames(1);
  EXPECT_EQ(panel->pressed.size(), 1u);
}

TEST(GuiOutsidePassTest, CallsOutsideTheGuiPassAreIgnored) {
  test::TestWorld tw;
  EXPECT_FALSE(gui::Button({0, 0, 10, 10}, "x"));
  gui::Label({0, 0, 10, 10}, "y");
  EXPECT_TRUE(GuiSystem::Of(tw.world)->lastPass().empty());
}

}  // namespace
}  // namespace fe
