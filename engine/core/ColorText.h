#pragma once
#include <optional>
#include <string_view>

#include "engine/core/Color.h"

namespace fe {

// A colour written as hex digits "rrggbb" or "rrggbbaa" (either case, no
// '#': callers strip their own marker); alpha is 1 when left out. Anything
// else, a wrong length or a digit that is not hex, gives nothing.
std::optional<Color> ColorFromHex(std::string_view digits);

}  // namespace fe
