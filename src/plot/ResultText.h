#pragma once
// The caption of a result line: "= " and the value with a decimal comma.

#include <string>

// "= " followed by the value formatted by "0.##########" with "," for ".": 6.25 -> "= 6,25".
std::string SumResultText(long double value);

// The value a result line shows: its caption without the leading "= "; other text as it is.
std::string ResultLineValue(const std::string& caption);
