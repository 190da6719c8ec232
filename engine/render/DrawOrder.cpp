/*
 * Sorts indices into the items, which stay untouched. One pass over the solid items finds each
 * mesh's smallest depth, then a stable sort compares first by pass and then by rules that depend
 * on the pass.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace fe {

std::vector<size_t> DrawOrder(const std::vector<DrawSortKey>& items) {
  auto solid = [&](size_t i) { return !items[i].transparent && !items[i].shadow && !items[i].flat; };
  // A mesh's place among the solid ones: its nearest instance.
  std::unordered_map<std::string_view, float> nearest;
  for (size_t i = 0; i < items.size(); ++i)
    if (solid(i)) {
      auto [it, added] = nearest.emplace(items[i].mesh, items[i].depth);
      if (!added) it->second = std::min(it->second, items[i].depth);
    }
  // 0 solid, 1 flat, 2 shadow, 3 see-through.
  auto pass = [&](size_t i) {
    const DrawSortKey& k = items[i];
    // Shadow is tested before the rest: an item both transparent and shadow is in pass 2, not 3.
    return k.transparent && !k.shadow ? 3 : k.shadow ? 2 : k.flat ? 1 : 0;
  };
  std::vector<size_t> order(items.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const DrawSortKey &ka = items[a], &kb = items[b];
    if (pass(a) != pass(b)) return pass(a) < pass(b);
    if (solid(a)) {
      const float na = nearest[ka.mesh], nb = nearest[kb.mesh];
      // With mesh A at depths 2 and 9 and B at 5, the order is A2, A9, B5: A stays together
      // although B is nearer than its second instance.
      if (na != nb) return na < nb;
      // Two meshes with equal nearest depths are split by name, or their instances would
      // interleave and break up the instanced draws.
      if (ka.mesh != kb.mesh) return ka.mesh < kb.mesh;
      return ka.depth < kb.depth;
    }
    if (ka.flat && ka.level != kb.level) return ka.level > kb.level;
    return ka.mesh < kb.mesh;
  });
  return order;
}

}  // namespace fe
