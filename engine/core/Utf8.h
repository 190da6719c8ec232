#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace fe::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// One step of decoding: a code point and how many bytes it took.
struct Decoded {
  char32_t codePoint = kReplacement;
  size_t size = 1;
  bool valid = false;
  friend bool operator==(const Decoded&, const Decoded&) = default;
};

// Decodes the sequence that starts at s[at] (at < s.size()). Well formed is
// what RFC 3629 allows: no overlong forms, no surrogates, nothing above
// U+10FFFF. Anything else is one invalid step of U+FFFD covering the longest
// start of a sequence that could still have been well formed: a byte that
// starts nothing (a stray continuation byte, C0, C1, F5-FF) alone, a sequence
// cut short by the end or by an unfitting byte as a whole, without the byte
// that broke it. That is the Unicode Standard's advice for U+FFFD, which the
// host platforms' decoders follow, so texts measure the same on both sides.
Decoded DecodeAt(std::string_view s, size_t at);

// True when every step of `s` is valid.
bool IsValid(std::string_view s);

// The length of the longest start of `s` of at most `maxBytes` that ends
// between two steps: a cut there splits no character. Reads at most
// `maxBytes` + 3 bytes, however long `s` is.
size_t WholePrefix(std::string_view s, size_t maxBytes);

// `s` fit to show on one line of valid UTF-8 (the protocol's out lines, a
// log line on a terminal): control characters (NUL and ESC too) and bytes
// that are not UTF-8 as \xNN, newlines, returns and tabs as \n, \r, \t;
// at most `maxBytes` of it in whole characters, then "...".
std::string Escaped(std::string_view s, size_t maxBytes = std::string_view::npos);

// Appends `cp` encoded; a surrogate or a value above U+10FFFF appends U+FFFD.
void Append(std::string& out, char32_t cp);

// Texts in 16-bit units, as Java and the host platforms count them. Bad
// input becomes U+FFFD, a lone surrogate half on the way back too.
std::u16string ToUtf16(std::string_view utf8);
std::string FromUtf16(std::u16string_view utf16);

}  // namespace fe::utf8
