// A person's input from a device takes effect like any other and is announced
// once to observers; input fed by code or the line protocol is not announced.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Input.h"
#include "engine/platform/PointerInput.h"
#include "engine/ui/Gui.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

struct Seen {
  UserInput::Kind kind;
  std::string name;
  float value;
  bool operator==(const Seen&) const = default;
};

class InputUserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input.onUserInput.Add([this](const UserInput& in) { seen.push_back({in.kind, in.name, in.value}); });
  }
  Input input;
  std::vector<Seen> seen;
};

TEST_F(InputUserTest, DeviceKeysAndAxesTakeEffectAndAreAnnouncedOnce) {
  input.UserPressKey("Escape");
  input.UserSetAxis("Horizontal", -1);
  EXPECT_FALSE(input.BackKeyDown()) << "a press shows from the next frame, as PressKey";
  input.BeginFrame();
  EXPECT_TRUE(input.BackKeyDown());
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), -1);
  EXPECT_EQ(seen, (std::vector<Seen>{{UserInput::Kind::Key, "Escape", 0}, {UserInput::Kind::Axis, "Horizontal", -1}}));
}

TEST_F(InputUserTest, AnAxisIsAnnouncedWithTheValueThatTookEffect) {
  const struct { float set, effect; } cases[] = {{0.25f, 0.25f}, {3.f, 1.f}, {-7.f, -1.f}, {0.f, 0.f}};
  for (const auto& c : cases) {
    seen.clear();
    input.UserSetAxis("Horizontal", c.set);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0].value, c.effect) << c.set;
    EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), c.effect) << c.set;
  }
}

TEST_F(InputUserTest, InputFedByCodeIsNotAnnounced) {
  input.PressKey("Escape");
  input.SetAxis("Horizontal", 1);
  input.SetPointerDown(true);
  input.BeginFrame();
  EXPECT_TRUE(input.BackKeyDown());
  EXPECT_TRUE(seen.empty());
}

class QuitButton : public Component {
 public:
  void OnGUI() override { gui::Button({10, 10, 200, 100}, "退出"); }
};

// The window's pointer announces a GUI press by its caption, once it is taken.
TEST(InputUserGuiTest, AGuiButtonPressedByThePointerIsAnnouncedByItsCaption) {
  test::TestWorld tw;
  tw.world.CreateObject("G")->AddComponent<QuitButton>();
  tw.Frames(2);
  std::vector<std::string> seen;
  tw.world.input().onUserInput.Add([&seen](const UserInput& in) {
    if (in.kind == UserInput::Kind::GuiPress) seen.push_back(in.name);
  });
  PointerInput pointer(tw.world);
  pointer.Down({50, 50});
  pointer.Up({500, 500});  // slid off: no press
  EXPECT_TRUE(seen.empty());
  pointer.Down({50, 50});
  pointer.Up({50, 50});
  EXPECT_EQ(seen, std::vector<std::string>{"退出"});
}

}  // namespace
}  // namespace fe
