/*
 * Runs fe::FlatLayers over small hand-made stacks and compares the layer number given to each
 * piece. Pieces go in highest first and the numbers come back in the same order, 0 for a piece
 * with nothing close above it. A number rises only where footprints overlap, levels differ and the
 * height gap is small.
 */
#include <gtest/gtest.h>

#include "engine/render/FlatLayers.h"

namespace {

// Makes a square footprint centred on (x, z); half is half its side, so the default is 2 by 2.
fe::FlatPiece At(float level, float x, float z, float half = 1) {
  return {level, {x - half, z - half}, {x + half, z + half}};
}

TEST(FlatLayers, OnlyPiecesLyingOverOneAnotherStack) {
  struct Case {
    const char* what;
    std::vector<fe::FlatPiece> pieces;  // highest first
    std::vector<int> layers;
  };
  const Case cases[] = {
      {"a line on a track on the ground", {At(0.02f, 0, 0), At(0.01f, 0, 0, 5), At(0, 0, 0, 50)}, {0, 1, 2}},
      {"prints down a slope, each on its own stretch",
       {At(0.9f, 0, 0, 0.1f), At(0.8f, 0, 1, 0.1f), At(0.7f, 0, 2, 0.1f), At(0.6f, 0, 3, 0.1f)},
       {0, 0, 0, 0}},
      {"prints on a soft patch: the patch is one layer under all of them",
       {At(0.045f, 0, 0, 0.1f), At(0.044f, 0, 1, 0.1f), At(0.043f, 0, 2, 0.1f), At(0.035f, 0, 1, 3)},
       {0, 0, 0, 1}},
      {"the same level is the same layer", {At(0.02f, 0, 0), At(0.02f, 1, 0), At(0, 0, 0, 5)}, {0, 0, 1}},
      {"far enough apart in height, depth tells them apart", {At(1, 0, 0), At(0, 0, 0)}, {0, 0}},
      {"a stack under a stack", {At(0.03f, 0, 0), At(0.02f, 0, 0), At(0.01f, 0, 0), At(0, 0, 0)}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) EXPECT_EQ(fe::FlatLayers(c.pieces), c.layers) << c.what;
}

}  // namespace
