#pragma once
// The value of a partition sum as the user reads it, in the result line after "= " and in the
// tables: at most ten decimals and a decimal comma.

#include <string>

// Pattern of the shown sum value: at most ten decimals, no trailing zeros.
inline constexpr const char* SumValuePattern = "0.##########";

// FormatFloat(SumValuePattern, value) with "," for ".": 6.25 -> "6,25", -4/3 -> "-1,3333333333".
std::string SumValueText(long double value);
