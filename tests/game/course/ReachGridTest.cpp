/*
 * Checks the grid that files things by the ground cells they span and then walks the things within
 * a box. One group of checks covers what a walk visits, another what a restart clears. The last
 * covers how long a filing stays valid, which depends on the tree version, the epoch taken after
 * filing and the containers handed to Holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "game/course/ReachGrid.h"

namespace {

// Positions below are written in cell widths, so the cases do not depend on the actual size.
constexpr float kCell = ReachGrid::kCell;

// Sorted because the order of a walk is not under test. Duplicates are kept, so a thing visited
// twice gives {0, 0} and fails against {0}.
std::vector<int> Walk(ReachGrid& grid, glm::vec3 lo, glm::vec3 hi) {
  std::vector<int> seen;
  grid.ForEachIn(lo, hi, [&](int i) { seen.push_back(i); });
  std::sort(seen.begin(), seen.end());
  return seen;
}

// Thing 0 spans the four cells round the origin; thing 1 sits inside one cell
// three cells east; thing 2 sits just west of the origin's cells' border.
TEST(ReachGrid, AWalkVisitsWhatIsFiledInTheCellsItSpansOnceEach) {
  fe::SceneObject top("Top");
  ReachGrid grid;
  grid.Restart(fe::SceneObject::treeVersion());
  // A radius of 2 round the origin crosses both axes, so the thing is filed in four cells and a
  // wide walk meets it four times.
  grid.File(0, {0, 0, 0}, 2, &top);
  grid.File(1, {3.5f * kCell, 5, 0.5f * kCell}, 1, &top);
  grid.File(2, {-kCell - 0.5f, 0, 0.5f * kCell}, 0.25f, &top);
  struct Case {
    const char* what;
    glm::vec3 lo, hi;
    std::vector<int> seen;
  } cases[] = {
      {"every cell of a wide unit, once", {-1, 0, -1}, {1, 0, 1}, {0}},
      {"one of its four cells", {-kCell + 1, 0, -kCell + 1}, {-1, 0, -1}, {0}},
      {"a box along the x axis", {-2 * kCell + 1, 0, 1}, {4 * kCell - 1, 0, 2}, {0, 1, 2}},
      {"the cell beside the filed ones", {kCell + 1, 0, 1}, {2 * kCell - 1, 0, 2}, {}},
      {"height counts for nothing", {3 * kCell + 1, -100, 1}, {3 * kCell + 2, -99, 2}, {1}},
      {"a cell behind the western border", {-2 * kCell + 1, 0, 1}, {-kCell - 0.1f, 0, 2}, {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(grid, c.lo, c.hi), c.seen) << c.what;
}

// The box would find thing 0 if its cell had survived. The busy list is separate from the cells,
// so it is checked on its own.
TEST(ReachGrid, ARestartEmptiesTheCellsAndTheBusyList) {
  fe::SceneObject top("Top");
  ReachGrid grid;
  grid.Restart(fe::SceneObject::treeVersion());
  grid.File(0, {0, 0, 0}, 1, &top);
  grid.AddBusy(1);
  grid.Restart(fe::SceneObject::treeVersion());
  EXPECT_TRUE(Walk(grid, {-kCell, 0, -kCell}, {kCell, 0, kCell}).empty());
  EXPECT_TRUE(grid.busy().empty());
}

TEST(ReachGrid, AFilingHoldsUntilATopMovesAContainerChangesOrTheOwnerSaysSo) {
  auto container = std::make_unique<fe::SceneObject>("Scenery");
  auto owned = std::make_unique<fe::SceneObject>("Tree");
  fe::SceneObject* tree = owned.get();
  container->adoptChild(std::move(owned));
  const std::vector<fe::Ref<fe::SceneObject>> containers{fe::Ref<fe::SceneObject>(container.get())};
  // Files one thing and returns the epoch advanced after that, so that only later moves count as
  // newer than the filing.
  auto fresh = [&](ReachGrid& grid) {
    grid.Restart(fe::SceneObject::treeVersion());
    grid.File(0, {0, 0, 0}, 1, container.get());
    return fe::Transform::AdvanceChangeEpoch();
  };
  {
    ReachGrid grid;
    // A grid that was never filed must not hold, even though nothing has changed.
    EXPECT_FALSE(grid.Holds(containers, fe::SceneObject::treeVersion(), 0)) << "never filed";
    const uint64_t since = fresh(grid);
    EXPECT_TRUE(grid.Holds(containers, fe::SceneObject::treeVersion(), since));
    grid.Invalidate();
    EXPECT_FALSE(grid.Holds(containers, fe::SceneObject::treeVersion(), since)) << "invalidated";
  }
  {
    ReachGrid grid;
    const uint64_t since = fresh(grid);
    tree->transform().setLocalPosition({1, 0, 0});
    EXPECT_FALSE(grid.Holds(containers, fe::SceneObject::treeVersion(), since)) << "a filed tree moved";
  }
  {
    ReachGrid grid;
    const uint64_t since = fresh(grid);
    fe::SceneObject other("Elsewhere");
    other.SetActive(false);
    // Switching an unrelated object leaves the filing valid; the same switch on a tree inside the
    // container ends it.
    EXPECT_TRUE(grid.Holds(containers, fe::SceneObject::treeVersion(), since)) << "a change outside the containers";
    tree->SetActive(false);
    EXPECT_FALSE(grid.Holds(containers, fe::SceneObject::treeVersion(), since)) << "a container's tree changed";
  }
  {
    ReachGrid grid;
    const uint64_t since = fresh(grid);
    // Passes an empty reference together with a tree version other than the one filed.
    EXPECT_FALSE(grid.Holds({fe::Ref<fe::SceneObject>()}, fe::SceneObject::treeVersion() + 1, since))
        << "a container gone";
  }
}

}  // namespace
