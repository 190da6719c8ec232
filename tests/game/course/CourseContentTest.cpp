#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Widgets.h"
#include "game/GameTest.h"
#include "game/course/CharacterControl.h"
#include "game/course/CharacterModel.h"
#include "game/course/CourseCases.h"
#include "game/course/LandmarkShape.h"
#include "game/course/MiniMap.h"
#include "game/course/TrackMapPicture.h"
#include "game/host/PlayerData.h"
#include "game/workout/MainUI.h"
#include "game/workout/RankPage.h"
#include "support/TestWorld.h"

namespace {

using fe::test::TestWorld;

// Rounds each channel instead of cutting it off, so a value stored as 46/255 gives 2e even when
// the float lands just below 46. Channels must lie in 0 to 1: the buffer holds exactly the hash,
// eight digits and the terminator.
std::string Hex(const fe::Color& c) {
  char out[10];
  auto byte = [](float v) { return static_cast<unsigned>(std::lround(v * 255)); };
  std::snprintf(out, sizeof out, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return out;
}

class CourseContent : public fe::test::GameTestWithParam<std::string> {
 protected:
  TestWorld tw;
};

// What the end of a race and the mini map need from every course's workout screen.
TEST_P(CourseContent, WorkoutScreenHoldsTheRankPageAndTheMiniMap) {
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(2);
  auto* canvas = tw.Find("CanvasMain");
  ASSERT_NE(canvas, nullptr);
  auto* ui = canvas->GetComponent<MainUI>();
  ASSERT_NE(ui, nullptr);
  ASSERT_TRUE(ui->rankPage);
  // The cast gives null both for an unset reference and for an object of another type, so the
  // assert below catches either.
  auto* map = dynamic_cast<MiniMap*>(ui->miniMap.get());
  ASSERT_TRUE(map);
  EXPECT_EQ(ui->rankPage->gameObject().path(), "CanvasMain/RankPage");
  EXPECT_FALSE(ui->rankPage->gameObject().activeSelf()) << "the rank page starts hidden";
  ASSERT_TRUE(ui->dialogExitRank);
  EXPECT_FALSE(ui->dialogExitRank->activeSelf()) << "the result dialog starts hidden";
  EXPECT_EQ(ui->rankPage->rankListGos.size(), 8u);
  // Rows are numbered from 1 in the scene, while the tables in these tests count from 0.
  for (int i = 1; i <= 8; ++i)
    for (const char* label : {"TextID", "TextSpeed", "TextDis", "TextTime"}) {
      auto* o = tw.Find("CanvasMain/RankPage/Row" + std::to_string(i) + "/" + label);
      ASSERT_NE(o, nullptr) << "Row" << i << "/" << label;
      EXPECT_NE(o->GetComponent<fe::Text>(), nullptr);
    }
  EXPECT_EQ(map->gameObject().parent(), canvas) << "the mini map reads its parent's scale";
  EXPECT_EQ(map->maps.size(), 5u);
}

// The rank rows and map pictures are prefab instances: each keeps the place,
// shade, colours and track its panel gives it (as loaded, before any step runs).
TEST_P(CourseContent, RankRowsAndMapPicturesKeepTheirOwnValues) {
  const fe::SceneLoader& loader = tw.world.scenes().loader();
  const auto scene = loader.LoadFile(loader.contentDir() + "/scenes/" + GetParam() + ".json");
  struct Row {
    float y;
    const char* shade;
    const char* ink;
    bool bold;
  };
  const Row rows[] = {{-82, "#ffd54f2e", "#ffd54fff", true},   {-121, "#ffffff12", "#ffffffff", false},
                      {-160, "#00000000", "#ffffffff", false}, {-199, "#ffffff12", "#ffffffff", false},
                      {-238, "#00000000", "#ffffffff", false}, {-277, "#ffffff12", "#ffffffff", false},
                      {-316, "#00000000", "#ffffffff", false}, {-355, "#ffffff12", "#ffffffff", false}};
  for (int i = 0; i < 8; ++i) {
    const std::string path = "CanvasMain/RankPage/Row" + std::to_string(i + 1);
    SCOPED_TRACE(path);
    auto* row = scene->FindPath(path);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->transform().localPosition(), glm::vec3(0, rows[i].y, 0));
    ASSERT_NE(row->GetComponent<fe::Image>(), nullptr);
    EXPECT_EQ(Hex(row->GetComponent<fe::Image>()->color), rows[i].shade);
    auto* place = row->Find("Place")->GetComponent<fe::Text>();
    EXPECT_EQ(place->text, std::to_string(i + 1));
    EXPECT_EQ(Hex(place->color), rows[i].ink);
    EXPECT_TRUE(place->bold);
    for (const char* label : {"TextID", "TextSpeed", "TextDis", "TextTime"}) {
      auto* text = row->Find(label)->GetComponent<fe::Text>();
      EXPECT_EQ(text->text, "") << label;
      EXPECT_EQ(Hex(text->color), rows[i].ink) << label;
      EXPECT_EQ(text->bold, rows[i].bold) << label;
    }
  }
  struct Map {
    const char* background;
    const char* track;
  };
  // Opaque: nothing behind the map shows through it.
  const Map maps[] = {{"#1d3b2aff", ""},
                      {"#173a5cff", ""},
                      {"#0f4a52ff", "DollyTrack1"},
                      {"#0f4a52ff", "DollyTrack2"},
                      {"#4a3418ff", ""}};
  for (int i = 0; i < 5; ++i) {
    const std::string path = "CanvasMain/MiniMap/Map" + std::to_string(i);
    SCOPED_TRACE(path);
    auto* map = scene->FindPath(path);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->activeSelf()) << "the mini map shows the one its course picks";
    ASSERT_TRUE(map->GetComponent<fe::Image>() && map->GetComponent<TrackMapPicture>());
    EXPECT_EQ(Hex(map->GetComponent<fe::Image>()->color), maps[i].background);
    EXPECT_EQ(map->GetComponent<TrackMapPicture>()->trackName, maps[i].track);
    for (const char* point : {"P1", "P2"}) EXPECT_NE(map->Find(point), nullptr) << point;
  }
}

// The robots run in the running models (machine type "1") in outfits of their
// own: no two alike, and none in a shirt close to any of the player's, whose
// name label is coloured apart as well.
TEST_P(CourseContent, RobotsWearTheirOwnOutfitsAndThePlayerStandsOut) {
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(1);
  auto shirt = [](const fe::SceneObject* model) { return model->GetComponent<CharacterModel>()->shirtColor; };
  // Straight-line distance between two colours, leaving alpha out. Against the 0.3 used below, a
  // difference of 0.2 in two channels is too close (about 0.28), while 0.2 in all three passes
  // (about 0.35).
  auto apart = [](fe::Color a, fe::Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
  };
  const auto* player = tw.Find("DollyCart1")->GetComponent<CharacterControl>();
  ASSERT_NE(player, nullptr);
  std::vector<fe::Color> players;
  // Takes the shirts of all the player's models, not just one, so a robot has to stand apart
  // whichever of them the player is given.
  for (auto& m : player->roleManager->models) players.push_back(shirt(m.get()));
  std::set<std::string> outfits;
  int robots = 0;
  for (auto* o : tw.world.activeScene().AllObjects()) {
    auto* c = o->GetComponent<CharacterControl>();
    if (!c || !c->robot()) continue;
    ++robots;
    SCOPED_TRACE(o->path());
    std::string outfit;
    // These are positions in the role manager's model list, so each robot needs at least three
    // models there.
    for (int running : {0, 2}) {
      const fe::SceneObject* model = c->roleManager->models[running].get();
      for (const fe::Color& p : players)
        EXPECT_GT(apart(shirt(model), p), 0.3f)
            << "model " << running << " wears " << Hex(shirt(model)) << ", close to the player's " << Hex(p);
      // Joins shirt and shorts of model 0, then of model 2. Two robots may therefore share one
      // garment, as long as another of the four colours differs.
      outfit += Hex(shirt(model)) + Hex(model->GetComponent<CharacterModel>()->shortsColor);
    }
    // The insert reports false when the same four colours are already in the set.
    EXPECT_TRUE(outfits.insert(outfit).second) << "dressed like another robot";
    const auto* label = o->Find("Canvas/BG")->GetComponent<fe::Image>();
    EXPECT_GT(apart(label->color, tw.Find("DollyCart1/Canvas/BG")->GetComponent<fe::Image>()->color), 0.3f)
        << "the player's name label looks like a robot's";
  }
  // Also keeps the loop honest: with no robots found, none of the checks inside it would have run.
  EXPECT_EQ(robots, 7);
}

// What rises far above the runners (a mesa, a hill) is shaped from several
// parts that read as rock, not plain blocks: the landmarks that say which
// course this is (what counts as shaped: LandmarkShape.h).
TEST_P(CourseContent, LandmarksAreShapedNotPlainBlocks) {
  ASSERT_TRUE(tw.Load(GetParam()));
  tw.Frames(1);
  auto* scenery = tw.Find("Scenery");
  if (!scenery) GTEST_SKIP() << "no scenery of its own";
  for (auto* piece : scenery->childrenView()) EXPECT_EQ(fe::test::PlainLandmark(*piece), "") << piece->path();
}

// The prefab names a file places, and those its prefabs place, deep.
void PrefabsPlaced(const nlohmann::json& j, std::set<std::string>& out) {
  // The insert is part of the condition on purpose: only the first sight of a name opens its file,
  // which also ends the recursion if prefabs place each other in a circle. The key is looked up
  // only after contains, since reading a missing key of a const object is undefined.
  if (j.is_object() && j.contains("prefab") && j["prefab"].is_string() &&
      out.insert(j["prefab"].get<std::string>()).second)
    PrefabsPlaced(fe::SceneLoader::ParseFile(std::string(FITGAME_CONTENT_DIR) + "/prefabs/" +
                                             j["prefab"].get<std::string>() + ".json"),
                  out);
  // Goes through the values of objects and arrays alike, so a prefab is found at any depth; plain
  // values end the descent.
  if (j.is_structured())
    for (auto& v : j) PrefabsPlaced(v, out);
}

// The seven robot runners (and the pieces every one of them places) are
// read from their files once a load, not once an instance.
TEST_P(CourseContent, EachPrefabFileIsReadOnceALoad) {
  const std::string file = std::string(FITGAME_CONTENT_DIR) + "/scenes/" + GetParam() + ".json";
  std::set<std::string> placed;
  PrefabsPlaced(fe::SceneLoader::ParseFile(file), placed);
  ASSERT_TRUE(placed.count("RobotRunner"));
  // Taken after the walk above has done its own parsing, so the difference holds only what the
  // load reads.
  const long before = fe::SceneLoader::filesParsed();
  ASSERT_NE(fe::SceneLoader(FITGAME_CONTENT_DIR).LoadFile(file), nullptr);
  // One for the scene file itself and one per distinct prefab: 12 names would mean 13 files,
  // however many instances are placed.
  EXPECT_EQ(fe::SceneLoader::filesParsed() - before, static_cast<long>(1 + placed.size()));
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseContent, ::testing::ValuesIn(course_test::RaceCourses()),
                         fe::test::SceneParamName<std::string>);

}  // namespace
