#include "game/host/Records.h"

#include <cstdint>
#include <limits>

namespace {
// The white space a host may put around a number: space, tab, CR, LF, VT, FF.
bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
}  // namespace

std::optional<int> ParseInt(const std::string& t) {
  size_t i = 0, end = t.size();
  while (i < end && isSpace(t[i])) ++i;
  while (end > i && isSpace(t[end - 1])) --end;
  bool negative = false;
  if (i < end && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
  if (i == end) return std::nullopt;
  // Accumulate as a negative number so that INT32_MIN fits.
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  const int64_t limit = negative ? kMin : -int64_t{std::numeric_limits<int32_t>::max()};
  int64_t v = 0;
  for (; i < end; ++i) {
    const char c = t[i];
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 - (c - '0');
    if (v < limit) return std::nullopt;
  }
  return static_cast<int>(negative ? v : -v);
}

std::optional<int> ParseInt(const OptText& t) {
  if (!t) return std::nullopt;
  return ParseInt(*t);
}
