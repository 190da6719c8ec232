/*
 * Settles the layers in one pass from the top down, so each piece is compared only with earlier
 * ones, whose layers are final.
 */
#include "engine/render/FlatLayers.h"

namespace fe {

std::vector<int> FlatLayers(const std::vector<FlatPiece>& pieces) {
  std::vector<int> layers(pieces.size(), 0);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const FlatPiece& a = pieces[i];
    for (size_t j = 0; j < i; ++j) {
      const FlatPiece& b = pieces[j];
      if (b.level - a.level >= kFlatStackGap) continue;
      const bool overlaps = a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y;
      if (!overlaps) continue;
      // Overlapping levels 0.09, 0.05 and 0.05 get layers 0, 1 and 1.
      layers[i] = std::max(layers[i], layers[j] + (b.level > a.level ? 1 : 0));
    }
  }
  return layers;
}

}  // namespace fe
