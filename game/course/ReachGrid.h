#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

// Still things filed by where they reach, on a grid of square cells over x-z,
// so that a walk along a line visits only what is filed in the cells the line
// crosses and the rest (most of a forest) costs nothing. Things are numbers
// the owner gives; the grid knows nothing else of them. Those the owner keeps
// out of the cells (moving, too wide) go on the busy list, walked in full.
//
// A filing holds while the part of the tree under the given containers stands
// and nothing under the filed things' tops moves.
class ReachGrid {
 public:
  static constexpr float kCell = 16;

  // Starts a new filing for the tree version `tree`: every cell is emptied
  // (keeping its room) and so is the busy list.
  void Restart(unsigned long tree);
  // Files thing `i` in every cell the square of `reach` round `origin` spans;
  // `top` is the root of the tree it stands in.
  void File(int i, glm::vec3 origin, float reach, const fe::SceneObject* top);
  void AddBusy(int i) { busy_.push_back(i); }
  const std::vector<int>& busy() const { return busy_; }

  // Whether the last filing still holds; reads the containers again only
  // when the tree changed.
  bool Holds(const std::vector<fe::Ref<fe::SceneObject>>& containers, unsigned long tree, uint64_t since);
  // The owner saw a filed thing change (or one come to rest): file again.
  void Invalidate() { ready_ = false; }

  // Calls `visit(i)` once for each thing filed in a cell the x-z box
  // lo..hi spans.
  template <class Visit>
  void ForEachIn(glm::vec3 lo, glm::vec3 hi, Visit visit) {
    const int x0 = CellOf(lo.x), x1 = CellOf(hi.x), z0 = CellOf(lo.z), z1 = CellOf(hi.z);
    ++walk_;
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) {
        const auto cell = cells_.find(Key(x, z));
        if (cell == cells_.end()) continue;
        for (int i : cell->second) {
          unsigned long& seen = walked_[static_cast<size_t>(i)];
          if (seen == walk_) continue;
          seen = walk_;
          visit(i);
        }
      }
  }

 private:
  static int CellOf(float v);
  static int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }

  std::unordered_map<int64_t, std::vector<int>> cells_;
  std::vector<int> busy_;
  std::vector<const fe::SceneObject*> tops_;
  std::vector<unsigned long> walked_;  // by thing: the walk that last visited it
  unsigned long walk_ = 0;
  bool ready_ = false;
  unsigned long tree_ = 0;
};
