#pragma once
// Small endless scenes built in code: tile templates with end markers and
// routes, a follower, its registry and a generator.
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/GameTest.h"
#include "game/endless/RoadMapManager.h"
#include "game/endless/RoadPointMove.h"
#include "support/TestWorld.h"

namespace fe::test {

// A straight tile 10 units long whose end marker turns the next one by
// `turnDegrees` about up; its route walks `points` (local z values).
inline std::string Tile(const std::string& name, float turnDegrees, const std::vector<float>& points,
                        bool active = false) {
  std::string pts, links;
  for (size_t i = 0; i < points.size(); ++i) {
    const std::string p = "P" + std::to_string(i);
    pts +=
        (i ? "," : "") + std::string(R"({"name":")") + p + R"(","position":[0,0,)" + std::to_string(points[i]) + "]}";
    links += (i ? "," : "") + std::string("\"") + name + "/模块/RoadPoints_路线点/" + p + "\"";
  }
  return R"({"name":")" + name + R"(","active":)" + (active ? "true" : "false") + R"(,"children":[
      {"name":"CubeEnd","position":[0,0,10],"rotation":[0,)" +
         std::to_string(turnDegrees) + R"(,0]},
      {"name":"模块","children":[{"name":"RoadPoints_路线点","components":[{"type":"RoadPoints","points":[)" +
         links + R"(]}],"children":[)" + pts + "]}]}]}";
}

inline std::string EndlessScene(const std::vector<std::string>& tiles, const std::string& extra = "",
                                const std::string& name = "S7_Test") {
  std::string objects, templates;
  for (size_t i = 0; i < tiles.size(); ++i) {
    objects += tiles[i] + ",";
    const auto start = tiles[i].find("\"name\":\"") + 8;
    templates += (i ? "," : "") + std::string("\"") + tiles[i].substr(start, tiles[i].find('"', start) - start) + "\"";
  }
  return R"({"name":")" + name + R"(","objects":[)" + objects + R"(
    {"name":"Boat","components":[{"type":"RoadPointMove"}]},
    {"name":"Registry","components":[{"type":"SceneObjectManager","romPlayer":"Boat"}]},
    {"name":"Roads","components":[{"type":"RoadMapManager","AllTP":[)" +
         templates + "]}]}" + extra + "]}";
}

class EndlessTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Random::Engine().Seed(7);
  }
  RoadMapManager& roads() { return *RoadMapManager::instance; }
  RoadPointMove& boat() { return *RoadPointMove::instance; }
  // Live copies laid from templates (the templates themselves are inactive).
  int LiveTiles() const {
    int n = 0;
    for (auto& t : RoadMapManager::instance->AllTPIns) n += t && t->activeSelf();
    return n;
  }
  TestWorld tw;
};

}  // namespace fe::test
