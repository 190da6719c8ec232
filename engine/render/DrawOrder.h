#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

namespace fe {

// What the draw order needs to know of one item of a frame.
struct DrawSortKey {
  std::string_view mesh;  // items of one mesh side by side make one instanced draw
  bool transparent = false;
  bool shadow = false;  // a soft shade laid on what is under it
  bool flat = false;    // a flat, level piece (ground, track, a line on it)
  float level = 0;      // a flat piece's height
  float depth = 0;      // distance along the view to the item's centre
};

// The order the items are drawn in. Solid things first: each mesh's
// instances nearest first, the meshes by their nearest instance, so the
// depth test throws away what lies behind before it is shaded. Then the
// flat pieces (hidden under the solid ones they are cheap), top layer first;
// then the shadows, blended over them; the see-through things last. Items
// equal in every respect keep their order.
std::vector<size_t> DrawOrder(const std::vector<DrawSortKey>& items);

}  // namespace fe
