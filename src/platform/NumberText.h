#pragma once
// Conversions between numbers and text with "." as the decimal mark, whatever the locale.
// None of them reads the C locale, so they stay right after QApplication has set LC_NUMERIC.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A text that is no number of the asked kind; the message is the one the user reads.
struct EConvertError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The one rule for a decimal number that std::from_chars found out of the 80-bit range:
// true when it is too large, false when it is too small (it then becomes subnormal or 0).
// number is ["-"] digits ["." digits] [("e" | "E") ["+" | "-"] digits] with a non-zero digit;
// out of range, its first significant digit stands either far above 10^0 or far below.
bool OutOfRangeIsTooLarge(std::string_view number);

// Blanks around, optional sign, digits with at most one ".", optional exponent ("e"/"E",
// optional sign, digits); a lone "." is 0. Read in 80 bits, then rounded to double. False
// for anything else and for values beyond the double range (tiny values become 0).
bool TryStrToFloat(const std::string& text, double& value);
// The same number in 80 bits, rounded to nearest (tiny values become 0); false for anything
// else and for values beyond the 80-bit range.
bool TryStrToExtended(const std::string& text, long double& value);
// As TryStrToFloat; throws EConvertError "'<text>' ist kein gültiger Gleitkommawert".
double StrToFloat(const std::string& text);

// Blanks before, optional sign, then decimal digits or hexadecimal digits after "$", "x",
// "X", "0x" or "0X"; nothing after; within the 32-bit signed range.
bool TryStrToInt(const std::string& text, std::int32_t& value);
// As TryStrToInt; throws EConvertError "'<text>' ist kein gültiger Integerwert".
std::int32_t StrToInt(const std::string& text);

// General format with at most 15 significant digits, an exact tie rounded away from zero:
// fixed for magnitudes from 0.0001 up to below 10^15, else scientific ("-2E-8", "1.5E20").
std::string FloatToStr(long double value);
// FloatToStr with `digits` significant digits (1 to 25) instead of 15; fixed from 0.0001 up to
// below 10^digits.
std::string FloatToStrDigits(long double value, int digits);
// FloatToStrDigits with the magnitude rounded up to `digits` digits: the text never reads
// back below it, so that an error bound written this way still bounds the error.
std::string FloatToStrOutward(long double value, int digits);

// The pattern "0.##########": at least one integer digit, at most ten decimals, rounded
// half away from zero, trailing zeros dropped, no "-" when the result is 0; magnitudes of
// 10^18 and more in the general format of FloatToStr. Other patterns of "#", "0" and one "."
// work alike; anything else throws std::invalid_argument.
std::string FormatFloat(const std::string& pattern, long double value);
