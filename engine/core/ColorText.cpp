/*
 * Turns pairs of hex digits into colour channels from 0 to 1, giving up at the first digit that is
 * not hex.
 */
#include "engine/core/ColorText.h"

namespace fe {
namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> ColorFromHex(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int hi = hexDigit(digits[i]), lo = hexDigit(digits[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The pair "80" gives 8 * 16 + 0 = 128, stored as 128 / 255, about 0.502.
    v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{v[0], v[1], v[2], v[3]};
}

}  // namespace fe
