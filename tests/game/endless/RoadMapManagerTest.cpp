// The endless road: tiles chained at their end markers, routes handed to
// the follower, one retirement and one new tile per finished route.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "EndlessFixture.h"
#include "engine/core/World.h"

namespace fe::test {
namespace {

// Rounding builds up along a chain of rotated tiles, so positions count as equal when they lie
// less than eps apart.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) { return glm::length(a - b) < eps; }

TEST_F(EndlessTest, TheFirstFrameLaysFiveTilesChainedAtTheirEndMarkers) {
  // The template stands away from the origin, turned, so a copy laid at the
  // origin or without the template's turn would show.
  std::string tile = Tile("Bend", 30, {2, 9});
  // Tile writes the tile's own "active" key right after its name and no child has one, so text put
  // before it lands in the tile's object, not in a child's.
  tile.insert(tile.find("\"active\""), R"("position":[5,1,-3],"rotation":[0,20,0],)");
  ASSERT_TRUE(tw.LoadJson(EndlessScene({tile})));
  tw.Frames(1);

  ASSERT_EQ(roads().AllTPIns.size(), 5u);
  EXPECT_EQ(boat().queuedRoutes(), 5u);
  const SceneObject* first = roads().AllTPIns[0].get();
  const SceneObject* original = tw.Find("Bend");
  EXPECT_TRUE(Near(first->transform().position(), original->transform().position()));
  // Quaternions are compared component by component, so q and -q, though the same rotation, would
  // count as 2 apart: the copy must keep the sign too.
  EXPECT_LT(glm::length(first->transform().rotation() - original->transform().rotation()), 1e-4f);
  EXPECT_FALSE(original->activeSelf()) << "the template itself stays hidden";
  for (size_t i = 1; i < 5; ++i) {
    const SceneObject* prev = roads().AllTPIns[i - 1].get();
    const SceneObject* tileI = roads().AllTPIns[i].get();
    const SceneObject* end = prev->FindChild("CubeEnd");
    EXPECT_TRUE(tileI->activeSelf());
    EXPECT_EQ(tileI->parent(), nullptr) << "tiles are roots";
    EXPECT_TRUE(Near(tileI->transform().position(), end->transform().position())) << i;
    EXPECT_LT(glm::length(tileI->transform().rotation() - end->transform().rotation()), 1e-4f) << i;
  }
  // Chained bends of 30° each: the fifth tile faces 20 + 4 × 30 degrees.
  const glm::vec3 fwd = roads().AllTPIns[4]->transform().forward();
  // atan2(x, z) gives the heading from +z toward +x. 140 stays below 180, so the angle does not
  // wrap to a negative one.
  EXPECT_NEAR(glm::degrees(std::atan2(fwd.x, fwd.z)), 140.f, 0.01f);
  EXPECT_EQ(boat().target(), first->Find("模块/RoadPoints_路线点/P0"));
  EXPECT_EQ(boat().targetIndex(), 0);
}

TEST_F(EndlessTest, FinishingARouteRetiresATileAndHeadsOnInTheSameFrame) {
  // One point per route: each arrival finishes a route.
  ASSERT_TRUE(tw.LoadJson(EndlessScene({Tile("Short", 0, {3})})));
  tw.Frames(1);
  // A Ref turns false once its object is destroyed, so these can still tell the tiles' fate after
  // the list has dropped them.
  const Ref<SceneObject> firstTile = roads().AllTPIns[0];
  const Ref<SceneObject> secondTile = roads().AllTPIns[1];
  boat().SetMoveSpeed(1000);
  tw.Frames(1);  // a step longer than the way left ends on the point: reached

  EXPECT_EQ(roads().AllTPIns.size(), 5u);
  EXPECT_EQ(boat().queuedRoutes(), 5u);
  EXPECT_EQ(roads().AllTPIns[0], secondTile);
  EXPECT_EQ(roads().readyToDestrioy, firstTile);
  EXPECT_EQ(boat().target(), secondTile->Find("模块/RoadPoints_路线点/P0"));

  // The tile just left lives on until the next retirement, then 5 s more.
  boat().SetMoveSpeed(0);
  // Twice the 5 s delay passes without effect, which shows that the countdown starts at the next
  // retirement and not at this one.
  tw.Seconds(10);
  EXPECT_TRUE(firstTile);
  boat().SetMoveSpeed(1000);
  tw.Frames(1);
  EXPECT_EQ(roads().readyToDestrioy, secondTile);
  boat().SetMoveSpeed(0);
  // 4.9 s and then 0.2 s more bracket the 5 s delay: alive just before it, gone at 5.1 s.
  tw.Seconds(4.9);
  EXPECT_TRUE(firstTile);
  tw.Seconds(0.2);
  EXPECT_FALSE(firstTile);
}

TEST_F(EndlessTest, AboutOneTileInFiveCarriesAPickupOnItsFirstPoint) {
  // EndlessScene appends this text right after its last object, hence the leading comma.
  const std::string screen = R"(,
    {"name":"Gem","active":false},
    {"name":"Screen","components":[{"type":"ImageBootUIPage","buffItems":["Gem"]}]})";
  ASSERT_TRUE(tw.LoadJson(EndlessScene({Tile("Short", 10, {0.1f, 0.2f})}, screen)));
  boat().SetMoveSpeed(1000);
  int tiles = 0, withPickup = 0;
  const SceneObject* seen = nullptr;
  for (int frame = 0; frame < 3000; ++frame) {
    tw.Frames(1);
    const SceneObject* newest = roads().AllTPIns.back().get();
    // A tile stays the newest for more than one frame and must be counted once. Of the five laid
    // in the first frame only the last is counted.
    if (newest == seen) continue;
    seen = newest;
    ++tiles;
    const SceneObject* p0 = newest->Find("模块/RoadPoints_路线点/P0");
    const SceneObject* p1 = newest->Find("模块/RoadPoints_路线点/P1");
    EXPECT_EQ(p1->childCount(), 0u) << "a pickup stands only on the first point";
    if (p0->childCount() == 0) continue;
    ++withPickup;
    const SceneObject* gem = p0->child(0);
    EXPECT_EQ(gem->name(), "Gem");
    EXPECT_TRUE(gem->activeSelf());
    EXPECT_TRUE(Near(gem->transform().position(), p0->transform().position()));
  }
  // With about 1500 tiles the share has a standard deviation near sqrt(0.2 × 0.8 / 1500) = 0.01,
  // so 0.03 allows three of them; the fixture's fixed seed makes the result repeatable.
  EXPECT_NEAR(withPickup / double(tiles), 0.2, 0.03) << withPickup << " of " << tiles;
  // Five live, one waiting and those that finish within 5 s: bounded.
  EXPECT_EQ(roads().AllTPIns.size(), 5u);
  EXPECT_GT(tiles, 1000);
  // A route of two points takes two frames, so at 60 frames a second 5 × 60 / 2 = 150 tiles retire
  // within 5 s. The 10 leaves room for the waiting tile and the scene's own objects: 165 in all.
  EXPECT_LT(tw.world.activeScene().roots().size(), 5u + 5 * 60 / 2 + 10);
}

TEST_F(EndlessTest, WithoutPickupTemplatesNothingIsPlacedAndThatIsSaidOnce) {
  const std::string screen = R"(,{"name":"Screen","components":[{"type":"ImageBootUIPage"}]})";
  ASSERT_TRUE(tw.LoadJson(EndlessScene({Tile("Short", 0, {0.1f})}, screen)));
  boat().SetMoveSpeed(1000);
  tw.Frames(200);
  int lines = 0;
  for (auto& l : tw.logs) lines += l.find("no pickup templates") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(EndlessTest, ContentFaultsAreLoggedOnceAndLayWhatTheyCan) {
  struct Case {
    const char* what;
    std::string scene;
    const char* logged;
    size_t tiles;
  };
  std::string noEnd = Tile("Open", 0, {1});
  noEnd.replace(noEnd.find("CubeEnd"), 7, "NotEnd");
  std::string noRoute = Tile("Bare", 0, {1});
  // The word occurs in the child's name and in the route's point paths, and both must change
  // together for the paths to resolve. The loop ends because "Other" does not contain the word it
  // replaces.
  for (size_t at; (at = noRoute.find("模块")) != std::string::npos;)
    noRoute.replace(at, std::string("模块").size(), "Other");
  const Case cases[] = {
      {"no templates", EndlessScene({}), "no tile templates", 0},
      {"no end marker", EndlessScene({noEnd}), "has no CubeEnd", 5},
      {"no route", EndlessScene({noRoute}), "has no route", 5},
  };
  for (const auto& c : cases) {
    // A world per case starts with empty logs; three frames give a repeated message the chance to
    // show.
    TestWorld world;
    ASSERT_TRUE(world.LoadJson(c.scene)) << c.what;
    world.Frames(3);
    EXPECT_EQ(RoadMapManager::instance->AllTPIns.size(), c.tiles) << c.what;
    int lines = 0;
    for (auto& l : world.logs) lines += l.find(c.logged) != std::string::npos;
    EXPECT_EQ(lines, 1) << c.what;
  }
}

}  // namespace
}  // namespace fe::test
