/*
 * Checks the order fe::DrawOrder gives a list of sort keys, returned as indices into that list.
 * Four small builders make solid, flat, shadow and see-through keys, and one table pairs lists of
 * them with the expected order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DrawOrder.h"

namespace {

fe::DrawSortKey Solid(std::string_view mesh, float depth) { return {mesh, false, false, false, 0, depth}; }
// The third flag marks a flat piece, the only kind here with a level; shadows set the first two,
// see-through things just the first.
fe::DrawSortKey Flat(std::string_view mesh, float level, float depth = 0) {
  return {mesh, false, false, true, level, depth};
}
fe::DrawSortKey Shadow(float depth) { return {"shadow", true, true, false, 0, depth}; }
fe::DrawSortKey SeeThrough(std::string_view mesh, float depth) { return {mesh, true, false, false, 0, depth}; }

TEST(DrawOrder, SolidsNearestFirstThenFlatsShadowsAndSeeThrough) {
  struct Case {
    const char* what;
    std::vector<fe::DrawSortKey> items;
    std::vector<size_t> order;
  };
  // In the mesh case the tree at 3 beats the runner at 8, so the tree at 40 is also drawn before
  // that runner: 2, 0, then 1, 3.
  const Case cases[] = {
      {"instances of one mesh, nearest first", {Solid("box", 30), Solid("box", 5), Solid("box", 12)}, {1, 2, 0}},
      {"meshes by their nearest instance, each kept in one run",
       {Solid("tree", 40), Solid("runner", 8), Solid("tree", 3), Solid("runner", 50)},
       {2, 0, 1, 3}},
      {"behind the camera counts as nearer than in front", {Solid("a", 10), Solid("b", -4)}, {1, 0}},
      {"flat pieces after every solid, top layer first, whatever their depth",
       {Flat("ground", 0, 1), Solid("arch", 90), Flat("line", 0.02f, 50), Flat("track", 0.01f, 2)},
       {1, 2, 3, 0}},
      {"shadows after the flats, see-through last",
       {SeeThrough("glass", 2), Shadow(5), Flat("ground", 0), Solid("runner", 5)},
       {3, 2, 1, 0}},
      {"see-through things grouped by mesh as before", {SeeThrough("b", 1), SeeThrough("a", 9)}, {1, 0}},
      {"ties keep their order", {Solid("box", 4), Solid("box", 4), Solid("box", 4)}, {0, 1, 2}},
      {"nothing to draw", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(fe::DrawOrder(c.items), c.order) << c.what;
}

}  // namespace
