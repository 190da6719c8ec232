/*
 * Builds pieces of scenery as scene JSON, loads each into a fresh world and checks what
 * PlainLandmark says of it. A case passes when the reason contains the expected words, or is empty
 * for a piece that is shaped or low. Stack makes custom meshes whose outline is regular or jagged
 * by the function passed in, and Plain makes the engine's own shapes, so the table can fail one
 * condition of the check at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/GameTest.h"
#include "game/course/LandmarkShape.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

// A part stacked from rings round the y axis: (radius, height) per ring,
// `sides` points a ring, each point's radius times wobble(k), capped on top.
json Stack(const std::string& name, const std::vector<std::pair<float, float>>& rings, int sides,
           float (*wobble)(int)) {
  json verts = json::array(), idx = json::array();
  for (auto [r, y] : rings)
    for (int k = 0; k < sides; ++k) {
      const float a = 6.2831853f * k / sides, rr = r * wobble(k);
      verts.push_back({rr * std::cos(a), y, rr * std::sin(a)});
    }
  // Each ring added exactly `sides` points, so ring j starts at j * sides. Two triangles fill each
  // side, and k1 wraps to 0 to close the ring.
  for (int j = 0; j + 1 < static_cast<int>(rings.size()); ++j)
    for (int k = 0; k < sides; ++k) {
      const int lo = j * sides, hi = lo + sides, k1 = (k + 1) % sides;
      idx.insert(idx.end(), {lo + k, hi + k, lo + k1, lo + k1, hi + k, hi + k1});
    }
  // Added after all the rings so that their indices stay as computed. It lies at the rim's height,
  // where the outline check skips it for being so near the middle.
  verts.push_back({0, rings.back().second, 0});
  const int last = (static_cast<int>(rings.size()) - 1) * sides, centre = static_cast<int>(verts.size()) - 1;
  for (int k = 0; k < sides; ++k) idx.insert(idx.end(), {centre, last + (k + 1) % sides, last + k});
  return {
      {"name", name},
      {"components",
       {{{"type", "MeshRenderer"}, {"mesh", "custom"}, {"size", {1, 1, 1}}, {"vertices", verts}, {"indices", idx}}}}};
}

float Even(int) { return 1; }
// Factors run 0.8, 0.9, 1, 0.85, 0.95 and repeat, so the nearest point is at about 0.8 of the
// farthest, below the 0.9 that counts as irregular.
float Jagged(int k) { return 0.8f + 0.2f * ((k * 7) % 5) / 4; }

json Plain(const std::string& name, const char* mesh, float y, std::vector<float> size) {
  return {{"name", name},
          {"position", {0, y, 0}},
          {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}, {"size", size}}}}};
}

struct LandmarkCase {
  const char* name;
  json piece;
  const char* problem;  // a part of the reason given, or "" when shaped
};

json Piece(std::vector<json> parts) { return {{"name", "Piece"}, {"position", {0, -0.4, 0}}, {"children", parts}}; }

std::vector<LandmarkCase> Cases() {
  // Neighbouring parts share a ring, (26, 10) and (25, 30), so the stack has no gaps. Its lowest
  // tenth reaches 36 and its highest 19, well over the 1.15 times required.
  const std::vector<std::pair<float, float>> foot = {{36, 0}, {26, 10}}, wall = {{26, 10}, {25, 30}},
                                             cap = {{25, 30}, {20, 34}, {19, 40}};
  return {
      {"CylindersOfTheOldMesa",
       Piece({Plain("Talus", "cylinder", 6, {54, 12, 54}), Plain("Wall", "cylinder", 25, {40, 50, 40}),
              Plain("Stratum", "cylinder", 32, {41, 3.5f, 41}), Plain("Cap", "cylinder", 51.5f, {34, 3, 34})}),
       "irregular outline"},
      {"OneTallBox", Piece({Plain("Rock", "box", 10, {6, 20, 6})}), "one block"},
      {"RegularPolygonStack",
       Piece({Stack("Talus", foot, 12, Even), Stack("Wall", wall, 12, Even), Stack("Cap", cap, 12, Even)}),
       "irregular outline"},
      {"JaggedButWidestAtTheTop",
       Piece({Stack("Foot", {{19, 0}, {20, 6}}, 12, Jagged), Stack("Wall", {{20, 6}, {25, 30}}, 12, Jagged),
              Stack("Crown", {{25, 30}, {36, 40}}, 12, Jagged)}),
       "no wider than its top"},
      {"JaggedStackWithASpreadingFoot",
       Piece({Stack("Talus", foot, 12, Jagged), Stack("Wall", wall, 12, Jagged), Stack("Cap", cap, 12, Jagged)}), ""},
      {"LowBoxIsNoLandmark", Piece({Plain("Rock", "box", 3, {6, 7, 6})}), ""},
      {"GeneratedMesa", {{"prefab", "Mesa"}, {"name", "Piece"}}, ""},
      {"GeneratedMesaOfAnotherShape", {{"prefab", "Mesa3"}, {"name", "Piece"}}, ""},
  };
}

class LandmarkShapeTest : public fe::test::GameTestWithParam<LandmarkCase> {};

TEST_P(LandmarkShapeTest, ToldApartFromPlainBlocks) {
  const LandmarkCase& c = GetParam();
  fe::test::TestWorld tw;
  ASSERT_TRUE(tw.LoadJson(json{{"name", "T"}, {"objects", {c.piece}}}.dump()));
  tw.Frames(1);
  auto* piece = tw.Find("Piece");
  ASSERT_NE(piece, nullptr);
  const std::string problem = fe::test::PlainLandmark(*piece);
  // Searching for an empty string succeeds in any text, so a shaped piece needs its own exact
  // comparison.
  if (std::string(c.problem).empty())
    EXPECT_EQ(problem, "");
  else
    EXPECT_NE(problem.find(c.problem), std::string::npos) << "said: \"" << problem << "\"";
}

INSTANTIATE_TEST_SUITE_P(Pieces, LandmarkShapeTest, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
