#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace fe {

// A small picture made in code for a custom mesh, `width` x `height` texels
// of RGBA, 4 bytes each, rows from the bottom (v = 0) up. Drawn blocky
// (nearest texel, like the rest of the game), repeated outside 0..1; a texel
// with alpha under a half is a hole in the mesh.
struct Texture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;

  bool empty() const { return width == 0 && height == 0 && rgba.empty(); }
  // "" when the texels match the size; otherwise what is wrong.
  std::string Problem() const;
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
};

}  // namespace fe
