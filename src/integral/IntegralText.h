#pragma once
// The integral as the user reads it: the two verdicts, and the value with its bound written
// with a decimal comma (the convergence window, the command line's --integral).

#include <string>

#include "integral/Integral.h"

inline constexpr const char* IntegralDoesNotExistText = "existiert nicht";
inline constexpr const char* IntegralNotDeterminableText = "nicht bestimmbar";

// The value with 20 significant digits and a decimal comma, trailing zeros dropped, in the
// general format of FloatToStr (scientific below 0,0001 and from 10^20 on): 16/3 in 80 bits
// is "5,3333333333333333335", pi/4 "0,78539816339744830963", 2.5 "2,5", -1 "-1",
// 1.5e-25 "1,5E-25".
std::string IntegralValueText(long double value);

// The bound with two significant digits, rounded up so that it still bounds the error, and a
// decimal comma: 1.04e-19 is "1,1E-19", 0.00123 "0,0013", 0 "0".
std::string IntegralBoundText(long double bound);

// The verdict's text for DoesNotExist and NotDeterminable, "" otherwise.
std::string IntegralVerdictText(TIntegralOutcome outcome);

// One line for the command line: the value, a tab and the bound; or the verdict's text.
// A cancelled computation gives "".
std::string IntegralLine(const TIntegralResult& result);
