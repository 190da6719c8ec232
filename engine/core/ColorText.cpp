/*
 * Turns pairs of hex digits into colour channels from 0 to 1.
 */
#include "engine/core/ColorText.h"

#include "engine/core/HexDigit.h"

namespace fe {

std::optional<Color> ColorFromHex(std::string_view digits) {
  if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
  float v[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < digits.size(); i += 2) {
    const int hi = HexDigitValue(digits[i]), lo = HexDigitValue(digits[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // For the pair "80" this is 8 * 16 + 0 = 128, stored as about 0.502.
    v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  return Color{v[0], v[1], v[2], v[3]};
}

}  // namespace fe
