// Canvas layout in window pixels and pointer routing: clicks, looks, holds,
// sliders and dropdowns, as a person's mouse or finger reaches them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/PointerInput.h"
#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "engine/ui/Gui.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

// Places are in canvas units with y up, from the centre unless an anchor says otherwise; the tests
// use window pixels with y down. Hidden and Locked share one place, and Label covers Go
// completely, so a click that reaches Go also shows that the text above it does not take the
// press.
const char* kScene = R"({"name":"T","objects":[
  {"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Go","components":[{"type":"RectTransform","size":[200,100]},{"type":"Image"},{"type":"Button"}],
     "children":[{"name":"Label","components":[{"type":"RectTransform","size":[200,100]},
                  {"type":"Text","text":"开始","fontSize":30}]}]},
    {"name":"Hidden","active":false,"position":[0,-200,0],
     "components":[{"type":"RectTransform","size":[200,100]},{"type":"Button"}]},
    {"name":"Locked","position":[0,-200,0],
     "components":[{"type":"RectTransform","size":[200,100]},{"type":"Button","interactable":false}]},
    {"name":"Hold","position":[400,0,0],"components":[{"type":"RectTransform","size":[100,100]},{"type":"PointerHandler"}]},
    {"name":"Volume","position":[0,200,0],
     "components":[{"type":"RectTransform","size":[400,20]},{"type":"Slider","minValue":0,"maxValue":10}]},
    {"name":"Mode","position":[100,-50,0],
     "components":[{"type":"RectTransform","size":[200,40],"anchor":[0,1]},{"type":"Dropdown","options":["跑步","步行"]}]},
    {"name":"Cover","position":[-400,0,0],
     "components":[{"type":"RectTransform","size":[100,100]},{"type":"Image","raycastTarget":true}]}]},
  {"name":"NameTag","position":[0,0,0],"components":[{"type":"Canvas","renderMode":"world","referenceResolution":[200,50]}],
   "children":[{"name":"Name","components":[{"type":"RectTransform","size":[200,50]},{"type":"Text","text":"小明"}]}]}
]})";

// Starts every test laid out at 1920x1080, where a canvas unit is 1.5 pixels: a centred object at
// (x, y) has its middle at pixel (960 + 1.5x, 540 - 1.5y). The three buttons share one counter, so
// a click that reaches the wrong button shows up too.
class UiPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.LoadJson(kScene);
    clicks = 0;
    tw.Find("Canvas/Go")->GetComponent<Button>()->onClick.Add([this] { ++clicks; });
    tw.Find("Canvas/Hidden")->GetComponent<Button>()->onClick.Add([this] { ++clicks; });
    tw.Find("Canvas/Locked")->GetComponent<Button>()->onClick.Add([this] { ++clicks; });
    layout({1920, 1080});
  }
  // What the window does each frame before drawing.
  void layout(glm::vec2 screen) {
    Scene& s = tw.world.activeScene();
    ApplyScreenSize(s, screen);
    frameSetup = BuildFrame(s, screen);
    // The pointer's state goes into the new frame and the frame goes back to the pointer. A change
    // of hover, press or scene therefore shows in the items only after another layout().
    pointer.SetFrame(BuildUi(s, screen, frameSetup, pointer.state()));
  }
  // Gives the first item of that name and kind, or nullptr when none is drawn. It points into the
  // current frame, so fetch it again after layout().
  const UiItem* item(const std::string& name, UiItem::Kind kind) {
    for (auto& it : pointer.frame().items)
      if (it.object->name() == name && it.kind == kind) return &it;
    return nullptr;
  }
  void click(glm::vec2 px) {
    pointer.Down(px);
    pointer.Up(px);
  }
  // Must stay above pointer, which is built from tw.world: members are initialised in the order
  // they are declared.
  test::TestWorld tw;
  PointerInput pointer{tw.world};
  FrameSetup frameSetup;
  int clicks = 0;
};

TEST_F(UiPointerTest, CanvasScalesFromTheReferenceToTheWindow) {
  EXPECT_FLOAT_EQ(tw.Find("Canvas")->transform().localScale().x, 1.5f);
  ASSERT_NE(item("Go", UiItem::kRect), nullptr);
  // The rect is left, top, width, height: 200x100 becomes 300x150, and half of that off the centre
  // (960, 540) gives 810 and 465.
  EXPECT_EQ(item("Go", UiItem::kRect)->px, glm::vec4(810, 465, 300, 150));
  EXPECT_FLOAT_EQ(item("Label", UiItem::kText)->fontPx, 45);
  // Top-left anchored: 100 right of and 50 below the canvas's top left.
  EXPECT_EQ(item("Mode", UiItem::kDropdown)->px, glm::vec4((100 - 100) * 1.5f, (50 - 20) * 1.5f, 300, 60));
  // A taller window keeps the whole reference layout, centred.
  layout({1280, 1024});
  // The width allows a scale of 1 and the height 1024/720, and the smaller one is taken. That
  // leaves 304 pixels of height, 152 of them above the canvas, and the button's top is 360 - 50 =
  // 310 below that.
  EXPECT_EQ(item("Go", UiItem::kRect)->px, glm::vec4(540, 152 + 310, 200, 100));
  EXPECT_EQ(item("Hidden", UiItem::kRect), nullptr);
}

TEST_F(UiPointerTest, WorldCanvasIsDrawnAtItsProjectedPlace) {
  const UiItem* name = item("Name", UiItem::kText);
  ASSERT_NE(name, nullptr);
  // The tag stands on the camera's axis, so its middle must fall on the middle of the window.
  EXPECT_NEAR(name->px.x + name->px.z / 2, 960, 0.5);
  EXPECT_NEAR(name->px.y + name->px.w / 2, 540, 0.5);
  EXPECT_GT(name->px.z, 0);
  // Behind the camera it is not drawn.
  tw.Find("NameTag")->transform().setPosition({0, 0, -20});
  layout({1920, 1080});
  EXPECT_EQ(item("Name", UiItem::kText), nullptr);
}

TEST_F(UiPointerTest, ClicksReachOnlyShownInteractableButtons) {
  struct Case {
    const char* what;
    glm::vec2 down, up;
    int clicks;
  } cases[] = {
      {"on the button", {960, 540}, {960, 540}, 1},
      {"released elsewhere", {960, 540}, {10, 10}, 0},
      {"hidden button's place (the locked one is there)", {960, 840}, {960, 840}, 0},
      {"empty space", {10, 1000}, {10, 1000}, 0},
  };
  // A click needs press and release on the same button. The point (960, 840) is 200 units below
  // the centre, 540 + 300.
  for (const auto& c : cases) {
    clicks = 0;
    pointer.Down(c.down);
    pointer.Up(c.up);
    EXPECT_EQ(clicks, c.clicks) << c.what;
  }
  // Code may still invoke a locked button's event.
  tw.Find("Canvas/Locked")->GetComponent<Button>()->onClick.Invoke();
  // The last case left the counter at 0, so this 1 comes from Invoke alone; interactable holds
  // back the pointer, not the event.
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiPointerTest, ButtonShowsHoverAndPressedLooks) {
  const Button& b = *tw.Find("Canvas/Go")->GetComponent<Button>();
  EXPECT_EQ(item("Go", UiItem::kRect)->color, b.normalColor);
  pointer.Move({960, 540});
  layout({1920, 1080});
  EXPECT_EQ(item("Go", UiItem::kRect)->color, b.highlightedColor);
  pointer.Down({960, 540});
  layout({1920, 1080});
  EXPECT_EQ(item("Go", UiItem::kRect)->color, b.pressedColor);
  EXPECT_EQ(item("Locked", UiItem::kRect), nullptr);  // no image, nothing drawn
}

TEST_F(UiPointerTest, PointerHandlerIsHeldBetweenDownAndUp) {
  auto* h = tw.Find("Canvas/Hold")->GetComponent<PointerHandler>();
  // Hold sits 400 units right of the centre, which is 600 pixels.
  const glm::vec2 at{960 + 600, 540};
  EXPECT_TRUE(pointer.Down(at));
  EXPECT_TRUE(h->isPressed());
  pointer.Up({0, 0});  // let go anywhere
  EXPECT_FALSE(h->isPressed());
}

TEST_F(UiPointerTest, BlockingImageTakesThePressAndNothingElse) {
  EXPECT_TRUE(pointer.Down({960 - 600, 540}));
  pointer.Up({960 - 600, 540});
  EXPECT_EQ(clicks, 0);
  // The result of Down tells whether the UI took the press; over empty space it is false.
  EXPECT_FALSE(pointer.Down({5, 1075}));
}

TEST_F(UiPointerTest, SliderFollowsTheDrag) {
  auto* s = tw.Find("Canvas/Volume")->GetComponent<Slider>();
  // Lies outside the slider's 0 to 10, so a listener that was never called would be noticed.
  float last = -1;
  s->onValueChanged.Add([&](float v) { last = v; });
  const float y = 540 - 300;
  pointer.Down({960, y});
  // The slider is 600 pixels wide, from 660 to 1260, so 960 is half way: 5 of 10.
  EXPECT_NEAR(s->value(), 5, 1e-3);
  pointer.Move({960 + 300, y});  // beyond the end
  EXPECT_NEAR(s->value(), 10, 1e-3);
  pointer.Up({960 + 300, y});
  pointer.Move({960 - 300, y});  // no longer held
  // Had the slider still followed, the move to its left end would have brought the value down.
  EXPECT_NEAR(last, 10, 1e-3);
}

TEST_F(UiPointerTest, DropdownOpensAndTakesAChoice) {
  auto* d = tw.Find("Canvas/Mode")->GetComponent<Dropdown>();
  int chosen = -1;
  d->onValueChanged.Add([&](int v) { chosen = v; });
  // The box covers 0 to 300 across and 45 to 105 down, so this is its middle. The layout after it
  // is what puts the options into the frame, where the next click can find them.
  click({150, 75});
  layout({1920, 1080});
  ASSERT_NE(item("Mode", UiItem::kDropdownOption), nullptr);
  // The options are listed below the box: the second one is two rows down.
  click({150, 75 + 2 * 60});
  // Choices count from 0. Rows are 60 pixels high, so the first option is centred at 135 and the
  // second at 195.
  EXPECT_EQ(chosen, 1);
  EXPECT_EQ(d->captionText(), "步行");
  layout({1920, 1080});
  EXPECT_EQ(item("Mode", UiItem::kDropdownOption), nullptr);
}

class GuiButtons : public Component {
 public:
  int hits = 0;
  void OnGUI() override {
    if (gui::Button({10, 10, 200, 100}, "Quit")) ++hits;
  }
};

TEST(GuiPointerTest, PressAndReleaseOnAGuiButtonPressesItInTheNextPass) {
  test::TestWorld tw;
  auto* g = tw.world.CreateObject("G")->AddComponent<GuiButtons>();
  // Lets OnGUI run before the press, so the button has already been put up.
  tw.Frames(2);
  PointerInput pointer(tw.world);
  EXPECT_TRUE(pointer.Down({50, 50}));
  pointer.Up({50, 50});
  // The release alone does not raise hits; the count goes up when OnGUI next asks gui::Button.
  tw.Frames(1);
  EXPECT_EQ(g->hits, 1);
  pointer.Down({50, 50});
  pointer.Up({500, 500});  // slid off: no press
  tw.Frames(1);
  EXPECT_EQ(g->hits, 1);
}

// The scenes' canvases carry a RectTransform of their own (the reference
// size): its scale is the window's and is applied once, by the mapping, not a
// second time through the children's rects.
TEST(CanvasWithItsOwnRect, ScalesItsChildrenOnceToTheWindow) {
  test::TestWorld tw;
  tw.LoadJson(R"({"name":"T","objects":[
    {"name":"Main Camera","tag":"MainCamera","components":[{"type":"Camera"}]},
    {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform","size":[1280,720]}],"children":[
      {"name":"Panel","position":[24,-24,0],"components":[
        {"type":"RectTransform","size":[360,276],"anchor":[0,1],"pivot":[0,1]},{"type":"Image"}],
       "children":[{"name":"Inner","position":[10,-10,0],"components":[
        {"type":"RectTransform","size":[100,20],"anchor":[0,1],"pivot":[0,1]},{"type":"Image"}]}]}]}]})");
  // At 1920x1080 the scale is 1.5: Panel starts at 24 * 1.5 = 36 and Inner at (24 + 10) * 1.5 =
  // 51. At 1920x720 the height holds the scale at 1, and half of the 640 spare pixels moves
  // everything right: 320 + 24 = 344.
  struct Case {
    glm::vec2 screen;
    glm::vec4 panel, inner;
  } cases[] = {{{1280, 720}, {24, 24, 360, 276}, {34, 34, 100, 20}},
               {{1920, 1080}, {36, 36, 540, 414}, {51, 51, 150, 30}},
               {{1920, 720}, {344, 24, 360, 276}, {354, 34, 100, 20}}};
  // One world goes through all three sizes, so a scale left from the size before must not carry
  // over.
  for (const auto& c : cases) {
    Scene& s = tw.world.activeScene();
    ApplyScreenSize(s, c.screen);
    const UiFrame f = BuildUi(s, c.screen, BuildFrame(s, c.screen), {});
    std::map<std::string, glm::vec4> at;
    for (const UiItem& it : f.items) at[it.object->name()] = it.px;
    EXPECT_EQ(at["Panel"], c.panel) << c.screen.x << "x" << c.screen.y;
    EXPECT_EQ(at["Inner"], c.inner) << c.screen.x << "x" << c.screen.y;
  }
}

}  // namespace
}  // namespace fe
