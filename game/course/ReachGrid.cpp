/*
 * Files numbered things into x-z cells and tells the owner whether that filing can still be used.
 * When Holds returns false the owner calls Restart and files everything again before the next
 * walk. File also sizes the per-thing marks that let a walk visit each thing once.
 */
#include "game/course/ReachGrid.h"

#include <algorithm>
#include <cmath>

// floor keeps cells equally wide below zero: -1 falls in cell -1, where a plain cast would give 0.
int ReachGrid::CellOf(float v) { return static_cast<int>(std::floor(v / kCell)); }

void ReachGrid::Restart(unsigned long tree) {
  for (auto& cell : cells_) cell.second.clear();  // the cells keep their room
  busy_.clear();
  tops_.clear();
  tree_ = tree;
  ready_ = true;
}

void ReachGrid::File(int i, glm::vec3 origin, float reach, const fe::SceneObject* top) {
  const int x0 = CellOf(origin.x - reach), x1 = CellOf(origin.x + reach);
  const int z0 = CellOf(origin.z - reach), z1 = CellOf(origin.z + reach);
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) cells_[Key(x, z)].push_back(i);
  if (walked_.size() <= static_cast<size_t>(i)) walked_.resize(static_cast<size_t>(i) + 1, 0);
  if (std::find(tops_.begin(), tops_.end(), top) == tops_.end()) tops_.push_back(top);
}

bool ReachGrid::Holds(const std::vector<fe::Ref<fe::SceneObject>>& containers, unsigned long tree, uint64_t since) {
  if (!ready_) return false;
  if (tree_ != tree) {
    for (auto& c : containers)
      if (!c || c->changedSince(tree_)) return false;
    // The change lay outside the containers, so adopting the new version spares later calls this
    // check.
    tree_ = tree;
  }
  for (const fe::SceneObject* top : tops_)
    if (top->transform().changeStamp() >= since) return false;
  return true;
}
