// The engine's one UTF-8 decoder: what is well formed, and how much of a bad
// text one U+FFFD stands for (the protocol refuses such lines, the JNI and
// text-unit callers replace, the glyph collector skips).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace fe::utf8 {

// Found by gtest beside Decoded, so failures show code points, not bytes.
void PrintTo(const Decoded& d, std::ostream* os) {
  *os << (d.valid ? "U+" : "bad U+") << std::hex << static_cast<uint32_t>(d.codePoint) << std::dec << "/" << d.size;
}

namespace {

Decoded Ok(char32_t cp, size_t size) { return {cp, size, true}; }
// A bad piece decodes to the replacement character, with size telling how many bytes that one
// replacement covers.
Decoded Bad(size_t size) { return {kReplacement, size, false}; }

// Walks the text as a caller would, moving on by the size of each result. DecodeAt must therefore
// report at least one byte even for bad input, or the loop would not end.
std::vector<Decoded> Steps(std::string_view s) {
  std::vector<Decoded> out;
  for (size_t i = 0; i < s.size(); i += out.back().size) out.push_back(DecodeAt(s, i));
  return out;
}

// Bytes that could still begin a valid sequence share one replacement; a byte that cannot go on is
// judged afresh. F4 8F followed by C2 is one bad piece of two, because 8F may follow F4. In F4 90
// 80 80 the second byte already rules the sequence out, so each of the four bytes is bad alone.
TEST(Utf8, DecodesWellFormedTextAndSaysHowMuchEachBadPieceCovers) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Decoded> steps;
  };
  const Decoded Bad1 = Bad(1);
  // The NUL case gives its length, since a plain literal would end at the zero. The stray-byte
  // literal is split before "b", which would otherwise be read as a further digit of the \xBF
  // escape.
  const Case cases[] = {
      {"empty", "", {}},
      {"NUL is a character", std::string("\0", 1), {Ok(0, 1)}},
      {"ASCII", "a~\x7F", {Ok('a', 1), Ok('~', 1), Ok(0x7F, 1)}},
      {"two bytes, both ends", "\xC2\x80\xDF\xBF", {Ok(0x80, 2), Ok(0x7FF, 2)}},
      {"three bytes, both ends", "\xE0\xA0\x80\xEF\xBF\xBF", {Ok(0x800, 3), Ok(0xFFFF, 3)}},
      {"round the surrogates", "\xED\x9F\xBF\xEE\x80\x80", {Ok(0xD7FF, 3), Ok(0xE000, 3)}},
      {"four bytes, both ends", "\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", {Ok(0x10000, 4), Ok(0x10FFFF, 4)}},
      {"Chinese and a runner", "速\xF0\x9F\x8F\x83", {Ok(0x901F, 3), Ok(0x1F3C3, 4)}},

      {"overlong NUL", "\xC0\x80", {Bad1, Bad1}},
      {"overlong two bytes", "\xC1\xBF", {Bad1, Bad1}},
      {"overlong three bytes", "\xE0\x9F\xBF", {Bad1, Bad1, Bad1}},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", {Bad1, Bad1, Bad1, Bad1}},
      {"a high surrogate", "\xED\xA0\x80", {Bad1, Bad1, Bad1}},
      {"a low surrogate", "\xED\xBF\xBF", {Bad1, Bad1, Bad1}},
      {"above U+10FFFF", "\xF4\x90\x80\x80", {Bad1, Bad1, Bad1, Bad1}},
      {"F5 starts nothing", "\xF5\x80\x80\x80", {Bad1, Bad1, Bad1, Bad1}},
      {"five-byte form", "\xF8\x88\x80\x80\x80", {Bad1, Bad1, Bad1, Bad1, Bad1}},
      {"FE and FF", "\xFE\xFF", {Bad1, Bad1}},

      {"stray continuation bytes",
       "a\x80\xBF"
       "b",
       {Ok('a', 1), Bad1, Bad1, Ok('b', 1)}},
      {"one continuation too many", "\xC3\xA9\xA9", {Ok(0xE9, 2), Bad1}},
      {"cut short by the end: two", "\xC3", {Bad1}},
      {"cut short by the end: three", "a\xE9\x80", {Ok('a', 1), Bad(2)}},
      {"cut short by the end: four", "\xF0\x9F\x8F", {Bad(3)}},
      {"cut short by ASCII", "\xE9\x80z", {Bad(2), Ok('z', 1)}},
      {"cut short by a new sequence", "\xF0\x9F\x8F\xE9\x80\x9F", {Bad(3), Ok(0x901F, 3)}},
      {"cut short after a fitting second byte", "\xF4\x8F\xC2\x80", {Bad(2), Ok(0x80, 2)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Steps(c.bytes), c.steps) << c.what;
    bool allValid = true;
    for (const auto& s : c.steps) allValid = allValid && s.valid;
    // IsValid has to agree with the decoder: true exactly when no step is bad, and so true for the
    // empty text.
    EXPECT_EQ(IsValid(c.bytes), allValid) << c.what;
  }
}

TEST(Utf8, EveryScalarValueEncodesAndDecodesBack) {
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Jumps over the surrogates, D800 to DFFF, which are not scalar values and are covered by the
    // next test.
    if (cp == 0xD800) cp = 0xE000;
    std::string s;
    Append(s, cp);
    // The shortest form is required: 0x7FF still fits two bytes, 0x800 needs three and 0x10000
    // four.
    const size_t size = cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    // ASSERT, so that a fault ends the test at the first code point instead of being reported up
    // to a million times.
    ASSERT_EQ(s.size(), size) << std::hex << static_cast<uint32_t>(cp);
    ASSERT_EQ(DecodeAt(s, 0), Ok(cp, size)) << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(Utf8, WhatCannotBeEncodedBecomesTheReplacement) {
  // Both ends of the surrogate range, the first value past U+10FFFF, and the largest a char32_t
  // can hold.
  for (char32_t cp : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000), char32_t(0xFFFFFFFF)}) {
    std::string s;
    Append(s, cp);
    // These three bytes are U+FFFD in UTF-8.
    EXPECT_EQ(s, "\xEF\xBF\xBD") << std::hex << static_cast<uint32_t>(cp);
  }
}

TEST(Utf8, SixteenBitUnits) {
  using U = std::u16string;
  struct Case {
    const char* what;
    std::string utf8;
    U utf16;
  };
  // U+1F3C3 less 0x10000 is 0xF3C3. Its upper bits, 0x3C, added to D800 give D83C, and its low ten
  // bits, 0x3C3, added to DC00 give DFC3.
  const Case there[] = {
      {"ASCII, BMP and a pair", "a速\xF0\x9F\x8F\x83", U{u'a', 0x901F, 0xD83C, 0xDFC3}},
      {"NUL", std::string("a\0b", 3), U{u'a', 0, u'b'}},
      {"a cut sequence is one unit", "\xE9\x80z", U{0xFFFD, u'z'}},
      {"an encoded surrogate is three", "\xED\xA0\x80", U{0xFFFD, 0xFFFD, 0xFFFD}},
  };
  for (const auto& c : there) EXPECT_EQ(ToUtf16(c.utf8), c.utf16) << c.what;

  // Each half without its partner becomes one replacement, and the unit after it is kept: D83C
  // before 'x' gives the replacement and then 'x'. Halves in the wrong order do not pair, so they
  // give two.
  const Case back[] = {
      {"ASCII, BMP and a pair", "a速\xF0\x9F\x8F\x83", U{u'a', 0x901F, 0xD83C, 0xDFC3}},
      {"a high half at the end", "a\xEF\xBF\xBD", U{u'a', 0xD83C}},
      {"a high half before a letter", "\xEF\xBF\xBDx", U{0xD83C, u'x'}},
      {"a low half alone", "\xEF\xBF\xBDx", U{0xDFC3, u'x'}},
      {"the halves the wrong way round", "\xEF\xBF\xBD\xEF\xBF\xBD", U{0xDFC3, 0xD83C}},
  };
  for (const auto& c : back) EXPECT_EQ(FromUtf16(c.utf16), c.utf8) << c.what;
}

}  // namespace
}  // namespace fe::utf8

namespace fe::utf8 {
namespace {

// A cut at a whole character: never inside a sequence, an invalid byte being
// a step of its own.
TEST(Utf8, WholePrefixCutsBetweenCharacters) {
  struct Case {
    std::string_view s;
    // maxBytes may exceed the text, in which case the whole length comes back.
    size_t maxBytes, expected;
  };
  // With a limit of 4, the first three-byte character fits and the second would end at 6, so the
  // cut falls at 3. In the last two cases 'a' and FF take a byte each and the unfinished E5 B0
  // counts as one piece of two: a limit of 3 stops at 2, and a limit of 4 takes it all.
  const Case cases[] = {
      {"abc", 2, 2},
      {"abc", 9, 3},
      {"", 5, 0},
      {"\xe5\xb0\x8f\xe6\x98\x8e", 4, 3},  // 小明: the second character does not fit whole
      {"\xe5\xb0\x8f\xe6\x98\x8e", 6, 6},
      {"\xe5\xb0\x8f\xe6\x98\x8e", 2, 0},
      {"\xf0\x9f\x98\x80x", 3, 0},  // a four-byte character
      {"\xf0\x9f\x98\x80x", 4, 4},
      {"a\xff\xe5\xb0", 3, 2},  // an invalid byte, then a sequence cut short by the end
      {"a\xff\xe5\xb0", 4, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(WholePrefix(c.s, c.maxBytes), c.expected) << c.maxBytes;
}

}  // namespace
}  // namespace fe::utf8
