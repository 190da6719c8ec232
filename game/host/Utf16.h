#pragma once
#include <string>
#include <string_view>

// The game's texts are UTF-8; some operations measure and cut them in 16-bit
// text units, as the host's platform does. Bytes that are not valid UTF-8 and
// lone surrogate halves each become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
