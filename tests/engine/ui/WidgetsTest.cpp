// The UI widget models, driven headless as the game and the line protocol
// drive them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "support/TestWorld.h"

namespace fe {
namespace {

using test::TestWorld;

// Checks the widget models through the values they return and the events they send: coloured text
// runs, rect placement, canvas scale, clicks, presses, slider and dropdown. Each test has its own
// world and adds widgets in code or loads them from JSON. Several run a table of cases against one
// shared widget, so anything a case does not set carries over from the case before. Hex unpacks a
// colour with red in the top byte and alpha in the lowest, the same digit order as the eight-digit
// colour tags.
Color Hex(unsigned rgba) {
  return {((rgba >> 24) & 0xff) / 255.f, ((rgba >> 16) & 0xff) / 255.f, ((rgba >> 8) & 0xff) / 255.f,
          (rgba & 0xff) / 255.f};
}

// Tags match in either letter case, and six digits mean full alpha. Closing a nested tag returns
// to the outer colour, and an unclosed tag colours the rest of the text. A malformed opening tag
// stays in the text together with its closing tag, as does a stray closing tag. Empty text gives
// no runs at all.
TEST(TextRuns, ColourTagsSplitTheTextIntoRuns) {
  const Color base = Hex(0x102030ff);
  const Color red = Hex(0xff0000ff), green = Hex(0x00ff0080);
  struct Case {
    const char* text;
    std::vector<std::pair<std::string, Color>> runs;
  } cases[] = {
      {"plain", {{"plain", base}}},
      {"", {}},
      {"<Color=#ff0000ff>x</color>", {{"x", red}}},
      {"a<color=#FF0000FF>b</COLOR>c", {{"a", base}, {"b", red}, {"c", base}}},
      {"<Color=#ff0000>six digits</color>", {{"six digits", red}}},
      {"<Color=#ff0000ff>r<Color=#00ff0080>g</color>r</color>", {{"r", red}, {"g", green}, {"r", red}}},
      {"<Color=#ff0000ff>never closed", {{"never closed", red}}},
      {"stray</color>end", {{"stray</color>end", base}}},
      {"<Color=#zz0000ff>bad code</color>", {{"<Color=#zz0000ff>bad code</color>", base}}},
      {"<Color=#ff00>short code</color>", {{"<Color=#ff00>short code</color>", base}}},
      {"<Color=#ff0000ff", {{"<Color=#ff0000ff", base}}},
      {"a < b", {{"a < b", base}}},
      {"<Color=#ff0000ff>跑步</color>完成", {{"跑步", red}, {"完成", base}}},
  };
  TestWorld tw;
  auto* t = tw.world.CreateObject("label")->AddComponent<Text>();
  t->color = base;
  for (auto& c : cases) {
    t->text = c.text;
    auto runs = t->Runs();
    // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    std::string plain;
    for (size_t i = 0; i < runs.size(); ++i) {
      EXPECT_EQ(runs[i].text, c.runs[i].first) << c.text << " run " << i;
      EXPECT_EQ(runs[i].color, c.runs[i].second) << c.text << " run " << i;
      plain += c.runs[i].first;
    }
    // The plain text must equal the expected runs joined, so parsed tags vanish and rejected ones
    // stay: the fourth case gives "abc".
    EXPECT_EQ(t->PlainText(), plain) << c.text;
  }
}

TEST(TextRuns, WithoutRichTextTagsAreShownAsWritten) {
  TestWorld tw;
  auto* t = tw.world.CreateObject("label")->AddComponent<Text>();
  t->richText = false;
  t->text = "<Color=#ff0000ff>x</color>";
  ASSERT_EQ(t->Runs().size(), 1u);
  EXPECT_EQ(t->PlainText(), t->text);
  EXPECT_EQ(t->Runs()[0].color, t->color);
}

// ---- placement ----

TEST(RectPlacement, AnchorsAndPivotsPlaceNestedRects) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"UI","objects":[
    {"name":"Canvas","components":[{"type":"Canvas"},{"type":"RectTransform","size":[1280,720]}],"children":[
      {"name":"TopLeft","position":[24,-24, 0],"components":[
        {"type":"RectTransform","size":[360,236],"anchor":[0,1],"pivot":[0,1]}],"children":[
        {"name":"Inner","position":[10,0, 0],"components":[
          {"type":"RectTransform","size":[100,20],"anchor":[1,0],"pivot":[1,0]}]}]},
      {"name":"Centre","components":[{"type":"RectTransform","size":[200,100]}]},
      {"name":"Scaled","scale":[2,2,1],"components":[{"type":"RectTransform","size":[50,10]}],"children":[
        {"name":"Child","position":[10,5,0],"components":[{"type":"RectTransform","size":[20,4]}]}]},
      {"name":"Ungrown","scale":[0,0,0],"components":[{"type":"RectTransform","size":[60,110]}],"children":[
        {"name":"Crown","position":[0,20,0],"components":[{"type":"RectTransform","size":[64,64]}]}]},
      {"name":"Right","position":[-24,40, 0],"components":[
        {"type":"RectTransform","size":[300,118],"anchor":[1,0.5],"pivot":[1,0.5]}]}]}]})"));
  // A rect is the x and y of its lower left corner, then width and height, with y growing upwards.
  // The pivot lands on the parent's anchor point plus the position. TopLeft anchors at (0, 720)
  // and moves to (24, 696); its pivot is its top left corner, so its bottom is at 696 - 236 = 460.
  struct Case {
    const char* path;
    glm::vec4 rect;
  } cases[] = {
      {"Canvas/TopLeft", {24, 460, 360, 236}},
      {"Canvas/TopLeft/Inner", {24 + 360 + 10 - 100, 460, 100, 20}},
      {"Canvas/Centre", {540, 310, 200, 100}},
      {"Canvas/Scaled", {590, 350, 100, 20}},
      // A parent's scale carries to what is under it: offset and size.
      {"Canvas/Scaled/Child", {640, 366, 40, 8}},
      {"Canvas/Ungrown/Crown", {640, 360, 0, 0}},
      {"Canvas/Right", {1280 - 24 - 300, 360 + 40 - 59, 300, 118}},
  };
  // For Scaled's child, the offset (10, 5) doubles to (20, 10), which puts its centre at (660,
  // 370). Its size doubles to 40 by 8, so the corner is at (640, 366). A zero scale shrinks Crown
  // to a point at its parent's centre, offset included.
  for (auto& c : cases) {
    auto* rt = tw.Find(c.path)->GetComponent<RectTransform>();
    EXPECT_EQ(rt->CanvasRect(), c.rect) << c.path;
  }
  auto* centre = tw.Find("Canvas/Centre")->GetComponent<RectTransform>();
  EXPECT_TRUE(centre->Contains({640, 360}));
  // The lower left corner itself counts as inside.
  EXPECT_TRUE(centre->Contains({540, 310}));
  EXPECT_FALSE(centre->Contains({539, 360}));
  tw.Find("Canvas/Centre")->SetActive(false);
  EXPECT_FALSE(centre->Contains({640, 360})) << "a hidden rect takes no pointer";
}

TEST(CanvasScale, ScreenCanvasKeepsTheWholeReferenceLayoutVisible) {
  TestWorld tw;
  auto* c = tw.world.CreateObject("Canvas")->AddComponent<Canvas>();
  struct Case {
    glm::vec2 window;
    float scale;
  } cases[] = {{{1280, 720}, 1}, {{2560, 1440}, 2}, {{1920, 720}, 1}, {{640, 720}, 0.5f}};
  // The expected scale is the smaller of width / 1280 and height / 720. At 1920x720 these are 1.5
  // and 1, so 1 is used; at 640x720 they are 0.5 and 1, so 0.5 is.
  for (auto& k : cases) {
    c->ApplyScreenSize(k.window);
    EXPECT_FLOAT_EQ(c->transform().localScale().x, k.scale) << k.window.x << "x" << k.window.y;
  }
  c->renderMode = "world";
  c->transform().setLocalScale({0.01f, 0.01f, 0.01f});
  // This window gave the screen canvas a scale of 2 above, so an unchanged 0.01 shows that the
  // mode is respected.
  c->ApplyScreenSize({2560, 1440});
  EXPECT_FLOAT_EQ(c->transform().localScale().x, 0.01f) << "a world canvas keeps its own scale";
}

// ---- buttons and pointers ----

TEST(ButtonClick, APersonClicksOnlyAShownInteractableButtonCodeAlwaysCan) {
  TestWorld tw;
  SceneObject* parent = tw.world.CreateObject("Panel");
  auto* b = tw.world.CreateObject("Button", parent)->AddComponent<Button>();
  int clicks = 0;
  b->onClick.Add([&] { ++clicks; });
  struct Case {
    const char* what;
    bool interactable, parentShown, enabled, taken;
  } cases[] = {
      {"shown", true, true, true, true},
      {"not interactable", false, true, true, false},
      {"parent hidden", true, false, true, false},
      {"component disabled", true, true, false, false},
  };
  // The button and its parent are shared, so each case sets all three switches again.
  for (auto& c : cases) {
    b->interactable = c.interactable;
    parent->SetActive(c.parentShown);
    b->setEnabled(c.enabled);
    clicks = 0;
    EXPECT_EQ(b->Click(), c.taken) << c.what;
    EXPECT_EQ(clicks, c.taken ? 1 : 0) << c.what;
    // Invoke skips the checks that Click makes and adds one call in every case: from 1 to 2 after
    // a taken click, from 0 to 1 after a refused one.
    b->onClick.Invoke();
    EXPECT_EQ(clicks, c.taken ? 2 : 1) << c.what << ": invoked from code";
  }
}

TEST(PointerPress, DownAndUpArePairedAndAHiddenElementIsLetGo) {
  TestWorld tw;
  SceneObject* o = tw.world.CreateObject("Left");
  auto* p = o->AddComponent<PointerHandler>();
  std::vector<std::string> seen;
  p->onPointerDown.Add([&] { seen.push_back("down"); });
  p->onPointerUp.Add([&] { seen.push_back("up"); });

  p->PointerUp();
  EXPECT_TRUE(seen.empty()) << "no up without a down";
  EXPECT_TRUE(p->PointerDown());
  EXPECT_FALSE(p->PointerDown()) << "already held";
  EXPECT_TRUE(p->isPressed());
  p->PointerUp();
  EXPECT_FALSE(p->isPressed());
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"}));

  seen.clear();
  EXPECT_TRUE(p->PointerDown());
  // No frame is stepped after this, so the up must be sent before SetActive returns.
  o->SetActive(false);
  EXPECT_FALSE(p->isPressed());
  EXPECT_EQ(seen, (std::vector<std::string>{"down", "up"})) << "hiding a held element lets it go";
  seen.clear();
  EXPECT_FALSE(p->PointerDown()) << "a hidden element takes no press";
  // The refused press must leave nothing held, or this release would send an up.
  p->PointerUp();
  EXPECT_TRUE(seen.empty());
}

// ---- slider and dropdown ----

TEST(SliderValue, ClampsAndNotifiesOnlyOnChange) {
  TestWorld tw;
  auto* s = tw.world.CreateObject("Slider")->AddComponent<Slider>();
  s->minValue = 0;
  s->maxValue = 10;
  std::vector<float> seen;
  s->onValueChanged.Add([&](float v) { seen.push_back(v); });
  struct Case {
    float set, value, normalized;
  } cases[] = {{5, 5, 0.5f}, {5, 5, 0.5f}, {12, 10, 1}, {-3, 0, 0}, {2.5f, 2.5f, 0.25f}};
  for (auto& c : cases) {
    s->setValue(c.set);
    EXPECT_FLOAT_EQ(s->value(), c.value) << c.set;
    EXPECT_FLOAT_EQ(s->normalizedValue(), c.normalized) << c.set;
  }
  // Five sets give four notices, because the second 5 changes nothing. Listeners receive the
  // clamped value: 10 for 12, and 0 for -3.
  EXPECT_EQ(seen, (std::vector<float>{5, 10, 0, 2.5f}));
  s->setValueWithoutNotify(7);
  EXPECT_FLOAT_EQ(s->value(), 7);
  EXPECT_EQ(seen.size(), 4u);
}

TEST(SliderValue, SceneValueIsTheStartValue) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"UI","objects":[
    {"name":"Progress","components":[{"type":"Slider","minValue":0,"maxValue":1,"value":0.25}]},
    {"name":"Over","components":[{"type":"Slider","minValue":0,"maxValue":1,"value":3}]}]})"));
  // No frame is stepped after loading, so the start value must already be in place. The second
  // slider's 3 is clamped to its maximum of 1.
  EXPECT_FLOAT_EQ(tw.Find("Progress")->GetComponent<Slider>()->value(), 0.25f);
  EXPECT_FLOAT_EQ(tw.Find("Over")->GetComponent<Slider>()->value(), 1);
}

TEST(DropdownChoice, ShowsTheChosenOptionAndNotifiesNewChoices) {
  TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(R"({"name":"UI","objects":[
    {"name":"Colour","components":[{"type":"Dropdown","options":["red","green","blue"],"value":1}]}]})"));
  auto* d = tw.Find("Colour")->GetComponent<Dropdown>();
  EXPECT_EQ(d->captionText(), "green") << "a loaded dropdown shows its scene's choice";
  std::vector<int> seen;
  d->onValueChanged.Add([&](int v) { seen.push_back(v); });
  d->Select(2);
  d->Select(2);
  d->Select(7);
  d->Select(-1);
  // The repeated 2 is no new choice, and 7 and -1 fall outside the three options. They are
  // ignored, not clamped: -1 clamped to 0 would have added a second notice.
  EXPECT_EQ(seen, std::vector<int>{2});
  EXPECT_EQ(d->captionText(), "blue");

  // Replacing the options shows the new option at the kept index after a refresh.
  d->ClearOptions();
  d->AddOptions({"上", "下", "左", "右"});
  EXPECT_EQ(d->captionText(), "blue") << "the caption changes only on refresh";
  // Clearing the options kept the index at 2, so the refresh picks the third of the four new ones.
  d->RefreshShownValue();
  EXPECT_EQ(d->captionText(), "左");
  d->ClearOptions();
  // The kept index now points past an empty list, and the refresh must give an empty caption.
  d->RefreshShownValue();
  EXPECT_EQ(d->captionText(), "");
}

}  // namespace
}  // namespace fe
