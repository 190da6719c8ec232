// One hex digit's value, as colour texts and \u escapes read it: the
// characters just outside each digit range are not digits.
#include <gtest/gtest.h>

#include "engine/core/HexDigit.h"

namespace {

TEST(HexDigit, DigitsOfEitherCaseAndNothingBesideTheirRanges) {
  struct Case {
    char c;
    int value;
  } cases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},  {'/', -1},   {':', -1},
               {'@', -1}, {'G', -1}, {'`', -1}, {'g', -1}, {' ', -1}, {'\0', -1}, {'\xff', -1}};
  for (const Case& c : cases) EXPECT_EQ(fe::HexDigitValue(c.c), c.value) << "character " << static_cast<int>(c.c);
}

}  // namespace
