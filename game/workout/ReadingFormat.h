#pragma once
#include <string>

// How the workout screens write a reading's numbers.

// Whole seconds as hours:minutes:seconds, each at least two digits
// (3725 -> "01:02:05", 100 hours -> "100:00:00"). Parts of a negative time
// keep their sign ("-00:-01:-05").
std::string FormatElapsed(int seconds);

// Fixed point with exactly one decimal: 7 -> "7.0".
std::string FormatOneDecimal(float value);

// The shortest plain decimal that reads back as the same float, without
// trailing zeros or an exponent: 7 -> "7", 6.5 -> "6.5", -1 -> "-1".
std::string FormatPlain(float value);
