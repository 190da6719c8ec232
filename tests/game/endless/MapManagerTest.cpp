// The trail ahead of a self-steering runner: seven tiles, and one tile
// retired and one laid each time the ground underfoot moves to another tile.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/GameTest.h"
#include "game/endless/MapManager.h"
#include "support/TestWorld.h"

namespace fe::test {
namespace {

// Tiles 10 long with two ground colliders each (front and back half).
constexpr const char* kScene = R"({"name":"S11_Test","objects":[
  {"name":"Trail","active":false,"children":[
    {"name":"RoadColliderA","position":[0,-0.25,2.5],"components":[{"type":"BoxCollider","size":[4,0.5,5]}]},
    {"name":"RoadColliderB","position":[0,-0.25,7.5],"components":[{"type":"BoxCollider","size":[4,0.5,5]}]},
    {"name":"CubeEnd","position":[0,0,10]}]},
  {"name":"Runner","position":[0,0,1]},
  {"name":"Maker","components":[{"type":"MapManager","AllTP":["Trail"],"roleGo":"Runner"}]}]})";

class MapManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(tw.LoadJson(kScene));
    tw.Frames(1);
    maker = tw.Find("Maker")->GetComponent<MapManager>();
  }
  void RunnerAt(float z) {
    tw.Find("Runner")->transform().setPosition({0, 0, z});
    tw.Frames(1);
  }
  TestWorld tw;
  MapManager* maker = nullptr;
};

TEST_F(MapManagerTest, SevenTilesAtTheStartAndOneMoreForEachTileLeft) {
  // The first tile stands where its template does and is not listed.
  EXPECT_EQ(maker->AllTPIns.size(), 6u);
  const Ref<SceneObject> second = maker->AllTPIns[0];
  EXPECT_EQ(second->transform().position(), glm::vec3(0, 0, 10));

  RunnerAt(6);  // the first tile's other collider: still the same tile
  EXPECT_EQ(maker->AllTPIns.size(), 6u);
  RunnerAt(12);  // onto the second tile: the first goes, one is laid ahead
  EXPECT_EQ(maker->AllTPIns.size(), 7u);
  EXPECT_EQ(maker->AllTPIns.back()->transform().position(), glm::vec3(0, 0, 70));
  RunnerAt(22);  // onto the third: the second is retired
  EXPECT_EQ(maker->AllTPIns.size(), 7u);
  for (auto& tile : maker->AllTPIns) EXPECT_NE(tile, second) << "the tile left behind is no longer listed";
  EXPECT_TRUE(second) << "a retired tile lasts 5 s";
  tw.Seconds(5.1);
  EXPECT_FALSE(second);
}

TEST_F(MapManagerTest, GroundThatIsNoTileLaysNothing) {
  RunnerAt(-50);  // nothing under the runner
  RunnerAt(1);
  EXPECT_EQ(maker->AllTPIns.size(), 6u);
}

}  // namespace
}  // namespace fe::test
