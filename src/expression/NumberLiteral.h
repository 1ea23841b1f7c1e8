#pragma once
// Conversion of a number literal of the term language to 80 bits.

#include <string_view>

// Reads a literal of the form ["-"] digits ["." digits] [("e" | "E") ["+" | "-"] digits],
// rounded to nearest (ties to even). False when the value is too large for the format;
// a value too small for a normal number becomes subnormal or 0. Independent of the locale.
bool LiteralToValue(std::string_view literal, long double& value);
