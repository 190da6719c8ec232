// The screens of the endless and boat scenes as a player sees them in play:
// every reading once, no slope or steps on the kayak, the panels within a
// quarter of the screen at the usual window sizes, and the power-up buttons
// folding into one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/render/FrameSetup.h"
#include "engine/render/UiLayout.h"
#include "engine/ui/Widgets.h"
#include "game/GameState.h"
#include "game/GameTest.h"
#include "support/TestWorld.h"

namespace {

using fe::SceneObject;
using fe::UiItem;
using fe::test::TestWorld;

struct EndlessScene {
  const char* name;
  bool kayak;
};

std::ostream& operator<<(std::ostream& os, const EndlessScene& s) { return os << s.name; }

const EndlessScene kScenes[] = {{"S7_BoatOld", true},
                                {"S8_KayakRiver", true},
                                {"S9_EndlessRoad", false},
                                {"S10_PowerUpPark", false},
                                {"S11_EndlessTrail", false}};

// A reading whose every value is its own text, so a label can be told by
// what it shows.
const char* kReading =
    R"({"speed":7.3,"distance":"1357","elapsedTime":"89","slop":"6","expendedEnergy":"42","heartRate":"143",)"
    R"("cadence":"61","resistance":"37","stepCount":"5678"})";

// Each reading's text on the screen, and whether the kayak shows it.
struct Shown {
  const char* reading;
  const char* text;
  bool onKayak;
};
const Shown kShown[] = {{"speed", "7.3", true},         {"distance", "1357", true},   {"elapsedTime", "00:01:29", true},
                        {"expendedEnergy", "42", true}, {"heartRate", "143", true},   {"cadence", "61", true},
                        {"resistance", "37", true},     {"stepCount", "5678", false}, {"slop", "6", false}};

// Whether `shown` holds `value` as a whole number (not part of a longer one).
bool ShowsValue(const std::string& shown, const std::string& value) {
  auto inNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == ':'; };
  for (size_t at = shown.find(value); at != std::string::npos; at = shown.find(value, at + 1)) {
    const size_t end = at + value.size();
    if ((at == 0 || !inNumber(shown[at - 1])) && (end == shown.size() || !inNumber(shown[end]))) return true;
  }
  return false;
}

bool IsWorldCanvas(const SceneObject* o) {
  for (; o; o = o->parent())
    if (auto* c = o->GetComponent<fe::Canvas>()) return c->renderMode == "world";
  return false;
}

// What the screen canvases draw over the 3D view this frame: plates that can
// be seen, and texts (a caption outside a plate covers the view as well).
std::vector<glm::vec4> ScreenPieces(TestWorld& tw, glm::vec2 screen) {
  fe::ApplyScreenSize(tw.world.activeScene(), screen);
  const fe::UiFrame frame =
      fe::BuildUi(tw.world.activeScene(), screen, fe::BuildFrame(tw.world.activeScene(), screen), {});
  std::vector<glm::vec4> out;
  for (const UiItem& it : frame.items) {
    if (IsWorldCanvas(it.object)) continue;  // the runners' name labels
    if (it.kind == UiItem::kRect && it.color.a <= 0.05f) continue;
    out.push_back(it.px);
  }
  return out;
}

// The area of the union of the rectangles, clipped to the screen: the
// rectangles are cut along every edge into cells and each covered cell counted
// once (children drawn over their parents' plates are not counted twice).
double CoveredArea(const std::vector<glm::vec4>& rects, glm::vec2 screen) {
  std::vector<float> xs{0, screen.x}, ys{0, screen.y};
  for (const auto& r : rects) {
    xs.insert(xs.end(), {std::clamp(r.x, 0.f, screen.x), std::clamp(r.x + r.z, 0.f, screen.x)});
    ys.insert(ys.end(), {std::clamp(r.y, 0.f, screen.y), std::clamp(r.y + r.w, 0.f, screen.y)});
  }
  for (auto* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  double area = 0;
  for (size_t i = 0; i + 1 < xs.size(); ++i)
    for (size_t k = 0; k + 1 < ys.size(); ++k) {
      const float cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[k] + ys[k + 1]) / 2;
      const bool covered = std::any_of(rects.begin(), rects.end(), [&](const glm::vec4& r) {
        return cx >= r.x && cx < r.x + r.z && cy >= r.y && cy < r.y + r.w;
      });
      if (covered) area += double(xs[i + 1] - xs[i]) * (ys[k + 1] - ys[k]);
    }
  return area;
}

TEST(ShowsValue, FindsAWholeNumberOnly) {
  EXPECT_TRUE(ShowsValue("路程：1357m", "1357"));
  EXPECT_TRUE(ShowsValue("6", "6"));
  EXPECT_FALSE(ShowsValue("5678", "6"));
  EXPECT_FALSE(ShowsValue("7.30", "7.3"));
  EXPECT_FALSE(ShowsValue("00:01:29", "1"));
}

TEST(CoveredArea, CountsOverlapsOnceAndClipsToTheScreen) {
  const glm::vec2 screen{100, 100};
  EXPECT_DOUBLE_EQ(CoveredArea({}, screen), 0);
  EXPECT_DOUBLE_EQ(CoveredArea({{10, 10, 20, 20}}, screen), 400);
  EXPECT_DOUBLE_EQ(CoveredArea({{10, 10, 20, 20}, {20, 20, 20, 20}}, screen), 700) << "an overlap counts once";
  EXPECT_DOUBLE_EQ(CoveredArea({{0, 0, 50, 50}, {10, 10, 5, 5}}, screen), 2500) << "a child inside its plate";
  EXPECT_DOUBLE_EQ(CoveredArea({{90, 90, 50, 50}}, screen), 100) << "cut at the screen's edge";
}

class EndlessScreens : public fe::test::GameTestWithParam<EndlessScene> {
 protected:
  void SetUp() override {
    fe::test::GameTestWithParam<EndlessScene>::SetUp();
    AttachGameState(tw.world);
    ASSERT_TRUE(tw.Load(GetParam().name));
    tw.Frames(2);
    // In play: the user is known, the run started, readings coming in.
    tw.Send("ReceiveUserInfo", R"({"userName":"李明","sex":"1","machineTypeIndex":"1"})");
    tw.Send("ReceiveSceneInfo", R"({"endPoint":false,"pointDistance":0})");
    tw.Frames(2);
    if (auto* start = tw.Find("CanvasMain/buttonStart"); start && start->activeInHierarchy()) {
      ASSERT_TRUE(start->GetComponent<fe::Button>()->Click());
    }
    tw.Send("ReceiveData", kReading);
    tw.Frames(30);
  }
  bool ShownNow(const char* path) {
    SceneObject* o = tw.Find(path);
    return o && o->activeInHierarchy();
  }
  TestWorld tw;
};

TEST_P(EndlessScreens, EachReadingShowsOnceAndTheKayakShowsNoSlopeOrSteps) {
  std::vector<const fe::Text*> labels;
  for (SceneObject* o : tw.world.activeScene().AllObjects())
    if (auto* t = o->GetComponent<fe::Text>(); t && o->activeInHierarchy() && !IsWorldCanvas(o)) labels.push_back(t);
  for (const Shown& s : kShown) {
    std::vector<std::string> where;
    for (const fe::Text* t : labels)
      if (ShowsValue(t->PlainText(), s.text)) where.push_back(t->gameObject().path());
    const size_t expected = GetParam().kayak && !s.onKayak ? 0 : 1;
    EXPECT_EQ(where.size(), expected) << s.reading << " (" << s.text << ") shows on " << testing::PrintToString(where);
  }
}

// The share of the screen the panels take, at the two common window sizes,
// with the power-up buttons as the scene starts (folded) and unfolded: a
// player may keep them open all the run.
TEST_P(EndlessScreens, InPlayThePanelsCoverAtMostAQuarterOfTheScreen) {
  for (const char* buttons : {"folded", "unfolded"}) {
    if (buttons == std::string("unfolded")) {
      // The power-up park has no buttons to unfold: its pickups give the power-ups.
      if (!ShownNow("CanvasPowerUp/PowerUpsOpen")) continue;
      ASSERT_TRUE(tw.Find("CanvasPowerUp/PowerUpsOpen")->GetComponent<fe::Button>()->Click());
      tw.Frames(1);
    }
    for (const glm::vec2 screen : {glm::vec2{1280, 720}, glm::vec2{1920, 1080}}) {
      const double share = CoveredArea(ScreenPieces(tw, screen), screen) / (screen.x * screen.y);
      EXPECT_LE(share, 0.25) << GetParam().name << " at " << screen.x << "x" << screen.y << ", the power-ups "
                             << buttons;
      std::printf("%s %gx%g, power-ups %s: panels cover %.1f %% of the screen\n", GetParam().name, screen.x, screen.y,
                  buttons, 100 * share);
    }
  }
}

TEST_P(EndlessScreens, ThePowerUpButtonsFoldIntoOne) {
  if (!ShownNow("CanvasPowerUp/PowerUpsOpen")) {
    // The power-up park takes its power-ups from the pickups: no buttons to fold.
    ASSERT_STREQ(GetParam().name, "S10_PowerUpPark");
    for (int k = 0; k < 6; ++k) EXPECT_FALSE(ShownNow(("CanvasPowerUp/Buttons/Button" + std::to_string(k)).c_str()));
    return;
  }
  auto buttonsShown = [&] {
    int n = 0;
    for (int k = 0; k < 6; ++k) n += ShownNow(("CanvasPowerUp/Buttons/Button" + std::to_string(k)).c_str());
    return n;
  };
  auto hintsShown = [&] {
    return ShownNow("CanvasPowerUp/Buttons/Button6") + ShownNow("CanvasPowerUp/Buttons/Button7");
  };
  EXPECT_EQ(buttonsShown(), 0) << "folded as the run starts";
  EXPECT_EQ(hintsShown(), 2);
  ASSERT_TRUE(tw.Find("CanvasPowerUp/PowerUpsOpen")->GetComponent<fe::Button>()->Click());
  tw.Frames(1);
  EXPECT_EQ(buttonsShown(), 6);
  EXPECT_EQ(hintsShown(), 0) << "the hint tags give way to the row";
  EXPECT_FALSE(ShownNow("CanvasPowerUp/PowerUpsOpen"));
  const glm::vec2 screen{1280, 720};
  const double unfolded = CoveredArea(ScreenPieces(tw, screen), screen) / (screen.x * screen.y);
  std::printf("%s unfolded: panels cover %.1f %% of the screen\n", GetParam().name, 100 * unfolded);
  ASSERT_TRUE(tw.Find("CanvasPowerUp/PowerUpsClose")->GetComponent<fe::Button>()->Click());
  tw.Frames(1);
  EXPECT_EQ(buttonsShown(), 0);
  EXPECT_EQ(hintsShown(), 2) << "and come back as it folds";
  EXPECT_TRUE(ShownNow("CanvasPowerUp/PowerUpsOpen"));
}

INSTANTIATE_TEST_SUITE_P(Endless, EndlessScreens, testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
