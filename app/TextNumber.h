#pragma once
#include <charconv>
#include <cmath>
#include <string_view>

namespace fitgame {

// The whole text as a number (no white space around it, nothing
// after it): the rule for flags, protocol lines and the simulated machine's
// set* arguments.
template <class I>
bool ParseWhole(std::string_view s, I& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// As ParseWhole, for a finite decimal number.
inline bool ParseFinite(std::string_view s, double& out) { return ParseWhole(s, out) && std::isfinite(out); }

}  // namespace fitgame
