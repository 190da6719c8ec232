/*
 * Turns workout readings into text with {fmt} and std::to_chars, holding no state between calls.
 */
#include "game/workout/ReadingFormat.h"

#include <fmt/format.h>

#include <charconv>

namespace {
// The sign is written apart from the padded digits: -5 gives "-05", where a plain "{:02}" would
// count the minus in the width and give "-5".
std::string TwoDigits(long long v) { return v < 0 ? fmt::format("-{:02}", -v) : fmt::format("{:02}", v); }
}  // namespace

std::string FormatElapsed(int seconds) {
  // 64-bit so that the sign split of the 32-bit minimum cannot overflow.
  const long long t = seconds;
  return TwoDigits(t / 3600) + ":" + TwoDigits((t % 3600) / 60) + ":" + TwoDigits(t % 60);
}

std::string FormatOneDecimal(float value) { return fmt::format("{:.1f}", value); }

std::string FormatPlain(float value) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  if (ec != std::errc()) return fmt::format("{}", value);
  return std::string(buf, end);
}
