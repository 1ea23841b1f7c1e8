#pragma once
// The caption of a result line: "= " and the value with a decimal comma.

#include <string>

// "= " followed by the value formatted by "0.##########" with "," for ".": 6.25 -> "= 6,25".
std::string SumResultText(long double value);
