/*
 * Loads small scenes with a MiniMap component, runs frames and reads back where the player's
 * marker stands and which picture is active. MapScene writes the scene for most tests: two world
 * points and the same two points in each picture fix the scale and offset by which a runner's x
 * and z become the marker's x and y. Other tests cover the choice of picture by scene name and
 * machine type, scenes that lack the points, and the dots of computer runners. A move in the world
 * shows on the map only after another frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/GameTest.h"
#include "game/course/MiniMap.h"
#include "game/host/PlayerData.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// A canvas of scale `canvasScale` holding the mini map with five pictures,
// each with its reference points at the same place, and a world with
// Points/P1, Points/P2 and the runner.
std::string MapScene(const std::string& sceneName, float canvasScale, glm::vec3 w1, glm::vec3 w2, glm::vec3 runner,
                     glm::vec2 m1, glm::vec2 m2) {
  auto v3 = [](glm::vec3 v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
  };
  auto v2 = [](glm::vec2 v) { return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + ",0]"; };
  std::string maps, links;
  // Each picture's text ends in a comma because UIPlayer1 always follows it in the list of
  // children. The links stand alone in their array, so there the comma goes before every entry but
  // the first.
  for (int i = 0; i < 5; ++i) {
    maps += R"({"name":"Map)" + std::to_string(i) +
            R"(","components":[{"type":"RectTransform","size":[200,200]}],"children":[)" +
            R"({"name":"P1","position":)" + v2(m1) + R"(,"components":[{"type":"RectTransform"}]},)" +
            R"({"name":"P2","position":)" + v2(m2) + R"(,"components":[{"type":"RectTransform"}]}]},)";
    links += std::string(i ? "," : "") + "\"CanvasMain/MiniMap/Map" + std::to_string(i) + "\"";
  }
  const std::string s = std::to_string(canvasScale);
  // The pictures have no position of their own, so a point in a picture has the same coordinates
  // as one local to MiniMap. The map's offset of (500, -200) must therefore never appear in an
  // expected marker position.
  return R"({"name":")" + sceneName + R"(","objects":[)" +
         R"({"name":"Points","position":[0,0,0],"children":[{"name":"P1","position":)" + v3(w1) +
         R"(},{"name":"P2","position":)" + v3(w2) + R"(}]},)" + R"({"name":"DollyCart1","position":)" + v3(runner) +
         "}," + R"({"name":"CanvasMain","scale":[)" + s + "," + s + "," + s +
         R"(],"components":[{"type":"Canvas"}],"children":[{"name":"MiniMap","position":[500,-200,0],)"
         R"("components":[{"type":"RectTransform","size":[200,200]},{"type":"MiniMap","maps":[)" +
         links + R"(],"UIPlayer1":"CanvasMain/MiniMap/UIPlayer1"}],"children":[)" + maps +
         R"({"name":"UIPlayer1","components":[{"type":"RectTransform","size":[12,12]}]}]}]}]})";
}

class MiniMapTest : public fe::test::GameTest {
 protected:
  // Local to MiniMap, the same frame as the pictures' reference points.
  glm::vec3 Marker() { return tw.Find("CanvasMain/MiniMap/UIPlayer1")->transform().localPosition(); }
  // Gives the index of the one active picture, or -1 when none is. It looks up Map0 to Map4
  // without a null check, so it needs a scene that has all five, as MapScene's do.
  int ShownMap() {
    int shown = -1;
    for (int i = 0; i < 5; ++i)
      if (tw.Find("CanvasMain/MiniMap/Map" + std::to_string(i))->activeSelf()) {
        EXPECT_EQ(shown, -1) << "two pictures are shown";
        shown = i;
      }
    return shown;
  }
  TestWorld tw;
};

// One runner position and the marker position it must give, local to MiniMap. `what` also becomes
// the test's name, so it has to be unique and made of letters and digits.
struct ProjectionCase {
  const char* what;
  float canvasScale;
  glm::vec3 runner;
  glm::vec2 expected;
};

// MiniMapTest itself takes no parameter, so that plain tests can use it too; the parameter is
// mixed in here.
class MiniMapProjection : public MiniMapTest, public ::testing::WithParamInterface<ProjectionCase> {};

// World P1 (10,0,20), P2 (110,0,20): 100 units apart along x. Picture P1
// (-50,-20), P2 (30,-20): 80 canvas units apart, so 0.8 per world unit.
TEST_P(MiniMapProjection, MarkerFollowsTheRunnerByTheReferencePoints) {
  const auto& c = GetParam();
  ASSERT_TRUE(tw.LoadJson(
      MapScene("S1_OlympicStadium", c.canvasScale, {10, 0, 20}, {110, 0, 20}, c.runner, {-50, -20}, {30, -20})));
  tw.Frames(1);
  const glm::vec3 m = Marker();
  EXPECT_NEAR(m.x, c.expected.x, 1e-3f);
  EXPECT_NEAR(m.y, c.expected.y, 1e-3f);
  EXPECT_EQ(m.z, 0.f);
}

// For BehindAndLeft the runner is 50 units short of P1 on both axes: 50 * 0.8 = 40, so (-50, -20)
// becomes (-90, -60). For CanvasScaleCancelsOut it is 50 and 25 units past P1, which gives (-50 +
// 40, -20 + 20) = (-10, 0) with no trace of the 2.5.
INSTANTIATE_TEST_SUITE_P(MiniMapCases, MiniMapProjection,
                         ::testing::Values(ProjectionCase{"OnWorldP1", 1, {10, 0, 20}, {-50, -20}},
                                           ProjectionCase{"OnWorldP2", 1, {110, 0, 20}, {30, -20}},
                                           ProjectionCase{"ForwardMapsToUp", 1, {10, 0, 70}, {-50, 20}},
                                           ProjectionCase{"HeightCancelsOut", 1, {10, 30, 70}, {-50, 20}},
                                           ProjectionCase{"BehindAndLeft", 1, {-40, 0, -30}, {-90, -60}},
                                           ProjectionCase{"CanvasScaleCancelsOut", 2.5f, {60, 0, 45}, {-10, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

// 50 picture units span 100 world units, a scale of 0.5, so the move to (40, -20) must put the
// marker at (20, -10).
TEST_F(MiniMapTest, MarkerFollowsEveryFrame) {
  ASSERT_TRUE(tw.LoadJson(MapScene("S1_OlympicStadium", 1, {0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, 0}, {50, 0})));
  tw.Frames(1);
  tw.Find("DollyCart1")->transform().setPosition({40, 0, -20});
  tw.Frames(1);
  EXPECT_NEAR(Marker().x, 20.f, 1e-3f);
  EXPECT_NEAR(Marker().y, -10.f, 1e-3f);
}

// With no distance between the world points a scale would mean dividing by zero. The runner stands
// away from them, so any scale used would move the marker off 0 or make it infinite or NaN.
TEST_F(MiniMapTest, CoincidentWorldPointsLeaveTheMarkerAlone) {
  ASSERT_TRUE(tw.LoadJson(MapScene("S1_OlympicStadium", 1, {5, 0, 5}, {5, 0, 5}, {30, 0, 30}, {0, 0}, {50, 0})));
  tw.Frames(2);
  const glm::vec3 m = Marker();
  EXPECT_TRUE(std::isfinite(m.x) && std::isfinite(m.y));
  EXPECT_EQ(m, glm::vec3(0));
}

// The list holds only Map0 while this scene asks for picture 1, so both the missing picture and
// the missing points are logged, and Map0 is hidden. The dot starts at (3, 4), not at the origin,
// so that a reset to zero would be noticed as well.
TEST_F(MiniMapTest, SceneWithoutReferencePointsIsLoggedAndNothingMoves) {
  ASSERT_TRUE(
      tw.LoadJson(R"({"name":"S2_Demo_Scene_Lake","objects":[{"name":"CanvasMain","components":[{"type":"Canvas"}],
    "children":[{"name":"MiniMap","components":[{"type":"MiniMap","maps":["CanvasMain/MiniMap/Map0"],
    "UIPlayer1":"CanvasMain/MiniMap/Dot"}],"children":[{"name":"Map0"},{"name":"Dot","position":[3,4,0]}]}]}]})"));
  tw.Frames(2);
  EXPECT_TRUE(tw.Logged("MiniMap CanvasMain/MiniMap: the scene has no Points/P1"));
  EXPECT_TRUE(tw.Logged("MiniMap CanvasMain/MiniMap: no picture 1"));
  EXPECT_EQ(tw.Find("CanvasMain/MiniMap/Dot")->transform().localPosition(), glm::vec3(3, 4, 0));
  EXPECT_FALSE(tw.Find("CanvasMain/MiniMap/Map0")->activeSelf());
}

struct ChoiceCase {
  const char* scene;
  const char* machine;  // nullptr: no machine type in the user record
  int map;
};

class MiniMapChoice : public MiniMapTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(MiniMapChoice, SceneNameAndMachineTypePickThePicture) {
  const auto& c = GetParam();
  // Set before the scene loads, so the component finds this record when it picks its picture. A
  // null machine leaves the field of the new record as constructed.
  PlayerData::userData = std::make_shared<UserData>();
  if (c.machine) PlayerData::userData->machineTypeIndex = c.machine;
  // Checks the rule directly, then through the loaded component. The direct call is handed "1" for
  // a null or empty type; the component has to reach the same picture from the user record itself.
  EXPECT_EQ(MiniMap::MapIndexFor(c.scene, c.machine && *c.machine ? c.machine : "1"), c.map);
  ASSERT_TRUE(tw.LoadJson(MapScene(c.scene, 1, {0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, 0}, {50, 0})));
  tw.Frames(1);
  EXPECT_EQ(ShownMap(), c.map);
}

// S4_LagoonDemo is the scene tried with both machine types: "2" gives picture 3, and "1", empty or
// none gives 2. The last case holds both S2 and S6 in its name, and S6 decides.
INSTANTIATE_TEST_SUITE_P(MiniMapCases, MiniMapChoice,
                         ::testing::Values(ChoiceCase{"Unknown", "1", 0}, ChoiceCase{"S1_OlympicStadium", "1", 0},
                                           ChoiceCase{"S2_Demo_Scene_Lake", "2", 1},
                                           ChoiceCase{"S4_LagoonDemo", "1", 2}, ChoiceCase{"S4_LagoonDemo", "2", 3},
                                           ChoiceCase{"S4_LagoonDemo", nullptr, 2}, ChoiceCase{"S4_LagoonDemo", "", 2},
                                           ChoiceCase{"S5_Canyon", "1", 4}, ChoiceCase{"S6Harbour", "2", 4},
                                           ChoiceCase{"S2_Demo_Scene_Lake_S6", "1", 4}),
                         [](const auto& info) {
                           // The suffixes "empty" and "none" keep the S4_LagoonDemo cases apart,
                           // as gtest needs unique names.
                           std::string n =
                               std::string(info.param.scene) + "_type" +
                               (info.param.machine ? (*info.param.machine ? info.param.machine : "empty") : "none");
                           // gtest allows only letters, digits and underscores here. The cast is
                           // needed because isalnum is undefined for negative char values.
                           for (auto& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

TEST_F(MiniMapTest, UpDateMapFollowsANewMachineType) {
  ASSERT_TRUE(tw.LoadJson(MapScene("S4_LagoonDemo", 1, {0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {0, 0}, {50, 0})));
  tw.Frames(1);
  EXPECT_EQ(ShownMap(), 2);
  PlayerData::userData = std::make_shared<UserData>();
  PlayerData::userData->machineTypeIndex = "2";
  // No frame runs after this call, so the picture must change within the call itself.
  tw.Find("CanvasMain/MiniMap")->GetComponent<MiniMap>()->UpDateMap();
  EXPECT_EQ(ShownMap(), 3);
}

}  // namespace

namespace {

// The player at world P1 and two computer runners: the map shows a dot for
// each where it runs (0.5 picture units a world unit here), under the
// player's marker, and none for a runner taken out of the race.
TEST_F(MiniMapTest, EachComputerRunnerIsADotUnderThePlayersMarker) {
  ASSERT_TRUE(tw.LoadJson(R"({"name":"S1_OlympicStadium","objects":[
    {"name":"Points","children":[{"name":"P1","position":[0,0,0]},{"name":"P2","position":[100,0,0]}]},
    {"name":"DollyCart1","position":[0,0,0]},
    {"name":"DollyCart2","position":[40,0,0],"components":[{"type":"CharacterControl"}]},
    {"name":"DollyCart3","position":[0,0,-20],"components":[{"type":"CharacterControl"}]},
    {"name":"CanvasMain","components":[{"type":"Canvas"}],"children":[{"name":"MiniMap","components":[
      {"type":"RectTransform","size":[200,200]},
      {"type":"MiniMap","maps":["CanvasMain/MiniMap/Map0"],"UIPlayer1":"CanvasMain/MiniMap/UIPlayer1",
       "robotDot":"CanvasMain/MiniMap/RobotDot","robotDots":"CanvasMain/MiniMap/RobotDots"}],"children":[
      {"name":"Map0","components":[{"type":"RectTransform","size":[200,200]}],"children":[
        {"name":"P1","position":[0,0,0],"components":[{"type":"RectTransform"}]},
        {"name":"P2","position":[50,0,0],"components":[{"type":"RectTransform"}]}]},
      {"name":"RobotDot","active":false,"components":[{"type":"RectTransform","size":[10,10]}]},
      {"name":"RobotDots","components":[{"type":"RectTransform","size":[200,200]}]},
      {"name":"UIPlayer1","components":[{"type":"RectTransform","size":[12,12]}]}]}]}]})"));
  tw.Frames(2);
  fe::SceneObject* map = tw.Find("CanvasMain/MiniMap");
  fe::SceneObject* dots = tw.Find("CanvasMain/MiniMap/RobotDots");
  // DollyCart1, the player, has no CharacterControl and gets no dot, which leaves two for the
  // three carts.
  ASSERT_EQ(dots->childCount(), 2u);
  // At 0.5 picture units a world unit, x 40 becomes 20 and z -20 becomes y -10.
  struct Case {
    const char* runner;
    glm::vec2 at;
  } cases[] = {{"DollyCart2", {20, 0}}, {"DollyCart3", {0, -10}}};
  for (const Case& c : cases) {
    fe::SceneObject* dot = dots->FindChild(std::string("Dot") + c.runner);
    ASSERT_NE(dot, nullptr) << c.runner;
    EXPECT_TRUE(dot->activeInHierarchy()) << c.runner;
    EXPECT_NEAR(dot->transform().localPosition().x, c.at.x, 1e-3f) << c.runner;
    EXPECT_NEAR(dot->transform().localPosition().y, c.at.y, 1e-3f) << c.runner;
  }
  EXPECT_FALSE(tw.Find("CanvasMain/MiniMap/RobotDot")->activeSelf()) << "the template stays hidden";
  // Drawn in order: the dots come before the player's marker.
  size_t dotsAt = 0, playerAt = 0;
  // Both indices start at 0, so if UIPlayer1 is not found the strict comparison below fails rather
  // than passing by accident.
  for (size_t i = 0; i < map->childCount(); ++i) {
    if (map->child(i) == dots) dotsAt = i;
    if (map->child(i)->name() == "UIPlayer1") playerAt = i;
  }
  EXPECT_LT(dotsAt, playerAt);

  tw.Find("DollyCart2")->transform().setPosition({60, 0, 20});
  // The runner's dot has to stay a child of RobotDots, merely inactive: it is looked up by name
  // again below.
  tw.Find("DollyCart3")->SetActive(false);
  tw.Frames(1);
  EXPECT_NEAR(dots->FindChild("DotDollyCart2")->transform().localPosition().x, 30, 1e-3f) << "it follows";
  EXPECT_FALSE(dots->FindChild("DotDollyCart3")->activeSelf()) << "out of the race, off the map";
}

}  // namespace
