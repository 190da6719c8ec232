/*
 * Checks a texture's size and byte count, and writes single texels into its buffer.
 */
#include "engine/render/Texture.h"

#include <fmt/format.h>

namespace fe {

namespace {
// GLES 3.0 guarantees at least this size.
constexpr int kMaxSide = 2048;
}  // namespace

std::string Texture::Problem() const {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return fmt::format("texture size {}x{} is outside 1..{}", width, height, kMaxSide);
  const size_t want = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (rgba.size() != want)
    return fmt::format("texture has {} bytes for {}x{} texels (needs {})", rgba.size(), width, height, want);
  return {};
}

void Texture::Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  const size_t want = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  // The size must be set before the first texel. Bytes added here are zero, so texels not yet
  // written are holes.
  if (rgba.size() != want) rgba.resize(want);
  // In a picture 4 wide, texel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  uint8_t* t = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  t[0] = r;
  t[1] = g;
  t[2] = b;
  t[3] = a;
}

}  // namespace fe
