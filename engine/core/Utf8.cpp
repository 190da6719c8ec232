/*
 * Converts between UTF-8, code points and UTF-16, and makes text fit for display. The readers of
 * UTF-8 all go through DecodeAt and move on by the size it returns, so they agree on where a
 * character or a bad sequence ends. That size is at least 1 even for bad input, which is what
 * brings their loops to an end.
 */
#include "engine/core/Utf8.h"

#include <fmt/format.h>

namespace fe::utf8 {
namespace {
bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
}  // namespace

Decoded DecodeAt(std::string_view s, size_t at) {
  const auto b0 = static_cast<unsigned char>(s[at]);
  if (b0 < 0x80) return {b0, 1, true};
  // The range allowed for the second byte is what keeps out overlong forms
  // (E0, F0), surrogates (ED) and values above U+10FFFF (F4).
  int continuations;
  char32_t cp;
  unsigned char lo = 0x80, hi = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    continuations = 1, cp = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    continuations = 2, cp = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    continuations = 3, cp = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;
  } else {
    // The defaults of Decoded: U+FFFD, one byte, invalid.
    return {};
  }
  size_t size = 1;
  for (int k = 0; k < continuations; ++k, ++size) {
    // size counts only the bytes accepted so far. E2 82 at the end of the text is one bad step of
    // 2 bytes; E2 41 is a bad step of 1, and the 41 is then read afresh.
    if (at + size >= s.size()) return {kReplacement, size, false};
    const auto b = static_cast<unsigned char>(s[at + size]);
    if (b < lo || b > hi) return {kReplacement, size, false};
    // Each further byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
    // Only the second byte has a narrowed range; later ones may be anything from 80 to BF.
    lo = 0x80, hi = 0xBF;
  }
  return {cp, size, true};
}

bool IsValid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    if (!d.valid) return false;
    i += d.size;
  }
  return true;
}

size_t WholePrefix(std::string_view s, size_t maxBytes) {
  if (s.size() <= maxBytes) return s.size();
  size_t at = 0;
  while (at < s.size()) {
    const size_t next = at + DecodeAt(s, at).size;
    // With a limit of 4 and two characters of 3 bytes, the second would end at 6, so the result is
    // 3.
    if (next > maxBytes) break;
    at = next;
  }
  return at;
}

void Append(std::string& out, char32_t cp) {
  if (isSurrogate(cp) || cp > 0x10FFFF) cp = kReplacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough for any input: a step of one to three bytes gives one unit, and one of four bytes gives
  // two.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const Decoded d = DecodeAt(s, i);
    i += d.size;
    if (d.codePoint >= 0x10000) {
      // The 20 bits above 0x10000 are split in two tens: U+1F600 leaves 0xF600, giving D83D and
      // DE00.
      out += static_cast<char16_t>(0xD800 + ((d.codePoint - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((d.codePoint - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(d.codePoint);
    }
  }
  return out;
}

std::string FromUtf16(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    const char32_t u = s[i];
    // A high half counts only with a low half right after it; the bounds test must come before s[i
    // + 1] is read.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      Append(out, 0x10000 + ((u - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
      ++i;
    } else {
      Append(out, u);  // a lone half becomes U+FFFD there
    }
  }
  return out;
}

std::string Escaped(std::string_view s, size_t maxBytes) {
  std::string out;
  size_t at = 0;
  while (at < s.size()) {
    // The limit is measured on the escaped output, where ESC takes four characters (\x1b). As this
    // runs only while input remains, text that ends on the limit gets no dots.
    if (out.size() >= maxBytes) return out + "...";
    const auto d = DecodeAt(s, at);
    const auto byte = static_cast<unsigned char>(s[at]);
    if (!d.valid) {
      // A bad step may span several bytes, and each is shown as its own \xNN.
      for (size_t k = 0; k < d.size; ++k) out += fmt::format("\\x{:02x}", static_cast<unsigned char>(s[at + k]));
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\t') {
      out += "\\t";
    } else if (d.size == 1 && (byte < 0x20 || byte == 0x7f)) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out.append(s.substr(at, d.size));
    }
    at += d.size;
  }
  return out;
}

}  // namespace fe::utf8
