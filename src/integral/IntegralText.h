#pragma once
// The integral as the user reads it: the two verdicts, and the value with its bound written
// with a decimal comma (the window "Konvergenz", the command line's --integral).

#include <string>

#include "integral/Integral.h"

inline constexpr const char* IntegralDoesNotExistText = "existiert nicht";
inline constexpr const char* IntegralNotDeterminableText = "nicht bestimmbar";

// A value with its bound as printed: the value rounded to the digits the bound leaves
// certain, the unit of its last digit at least a tenth of the bound as printed (at most 20
// significant digits); 0 where the bound covers 0. The bound printed with two significant digits, rounded
// up, covers the rounding of the printed value as well, so that the printed value lies
// within the printed bound of the integral. An exact value (bound 0) keeps 20 digits. General
// format of FloatToStr (scientific below 0,0001 and from 10^digits on): 16/3 with bound
// 2.1e-17 is "5,33333333333333333" and "2,6E-17".
struct TIntegralTexts {
  std::string Value;
  std::string Bound;
};
TIntegralTexts IntegralTexts(long double value, long double bound);

// The verdict's text for DoesNotExist and NotDeterminable, "" otherwise.
std::string IntegralVerdictText(TIntegralOutcome outcome);

// One line for the command line: the value, a tab and the bound; or the verdict's text.
// A cancelled computation gives "".
std::string IntegralLine(const TIntegralResult& result);
