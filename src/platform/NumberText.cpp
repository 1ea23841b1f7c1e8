#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/ExtendedCharConv.h"
#include "platform/PlatformTexts.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The decimal digits and the exponent of a value rounded to `digits` significant digits:
// value = 0.d1 d2 ... * 10^(Exponent + 1), that is d1.d2... * 10^Exponent. Trailing zeros
// of the digits are dropped.
struct TDecimalDigits {
  std::string Digits;
  int Exponent = 0;
};

TDecimalDigits RoundToSignificant(long double magnitude, int digits) {
  char buffer[64];
  auto result = ExtendedToChars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, digits - 1);
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  TDecimalDigits decimal;
  std::size_t e = text.find('e');
  for (char c : text.substr(0, e))
    if (IsDigit(c)) decimal.Digits += c;
  std::string_view exponent = text.substr(e + 1);
  if (exponent.front() == '+') exponent.remove_prefix(1);
  std::from_chars(exponent.data(), exponent.data() + exponent.size(), decimal.Exponent);
  while (decimal.Digits.size() > 1 && decimal.Digits.back() == '0') decimal.Digits.pop_back();
  return decimal;
}

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// Adds one unit in the last place to a text of decimal digits with an optional ".".
void IncrementDecimal(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] == '.') continue;
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// True when a positive finite magnitude lies exactly halfway between two numbers of `digits`
// significant digits, its first digit standing at 10^exponent: magnitude * 10^k = n + 1/2
// with k = digits - 1 - exponent. With magnitude = q * 2^p, q odd: for k >= 0 that means
// q * 5^k * 2^(p + k + 1) is odd, so p = -(k + 1); for k < 0 it means q * 2^(p + 1 + k) / 5^-k
// is odd, so p = -k - 1 and 5^-k divides q.
bool IsSignificantTie(long double magnitude, int digits, int exponent) {
  int binaryExponent = 0;
  const long double fraction = std::frexp(magnitude, &binaryExponent);
  std::uint64_t q = static_cast<std::uint64_t>(std::ldexp(fraction, 64)); // the 64-bit significand
  int p = binaryExponent - 64;
  while ((q & 1) == 0) q >>= 1, ++p;
  const int k = digits - 1 - exponent;
  if (k >= 0) return p == -(k + 1);
  if (p != -k - 1 || -k > 27) return false; // 5^28 exceeds every 64-bit q
  std::uint64_t power = 1;
  for (int i = 0; i < -k; ++i) power *= 5;
  return q % power == 0;
}

// The digits of a magnitude rounded to `digits` significant digits, an exact tie away from
// zero (as FormatFloat rounds), otherwise to nearest.
TDecimalDigits RoundToSignificantAway(long double magnitude, int digits) {
  // 25 digits cannot round up to the next power of ten: the exponent is the exact one.
  const int exponent = RoundToSignificant(magnitude, 25).Exponent;
  if (!IsSignificantTie(magnitude, digits, exponent)) return RoundToSignificant(magnitude, digits);
  // A tie has exactly digits + 1 significant digits, the last one a 5: drop it, round up.
  TDecimalDigits decimal = RoundToSignificant(magnitude, digits + 1);
  decimal.Digits.pop_back();
  IncrementDecimal(decimal.Digits);
  if (decimal.Digits.size() > static_cast<std::size_t>(digits)) { // 99...9 became 100...0
    decimal.Digits.pop_back();
    ++decimal.Exponent;
  }
  while (decimal.Digits.size() > 1 && decimal.Digits.back() == '0') decimal.Digits.pop_back();
  return decimal;
}

// Fixed text of a magnitude below 10^18 rounded to `places` decimals, ties away from zero.
std::string FixedRounded(long double magnitude, int places) {
  char buffer[64];
  // A tie sits exactly halfway: magnitude * 10^places = k + 1/2, which for a binary value
  // means magnitude = q / 2^(places + 1) with q odd. Its exact text then has places + 1
  // decimals ending in 5, and rounding that text away from zero is the tie rule.
  const long double scaled = std::ldexp(magnitude, places + 1);
  const bool tie = scaled == std::floor(scaled) && std::fmod(scaled, 2.0L) == 1;
  if (tie) {
    auto exact = ExtendedToChars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, places + 1);
    std::string text(buffer, exact.ptr);
    text.pop_back();
    if (places == 0) text.pop_back(); // the "." before the dropped digit
    IncrementDecimal(text);
    return text;
  }
  // Not a tie: to_chars rounds the exact value correctly.
  auto rounded = ExtendedToChars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, places);
  return std::string(buffer, rounded.ptr);
}

// The parts of a FormatFloat pattern "[#...]0...[.0...#...]".
struct TPattern {
  int MinIntegerDigits = 0;
  int MinDecimals = 0;
  int MaxDecimals = 0;
};

TPattern ParsePattern(const std::string& pattern) {
  TPattern parts;
  std::size_t i = 0;
  while (i < pattern.size() && pattern[i] == '#') ++i;
  while (i < pattern.size() && pattern[i] == '0') ++i, ++parts.MinIntegerDigits;
  if (i < pattern.size() && pattern[i] == '.') {
    ++i;
    while (i < pattern.size() && pattern[i] == '0') ++i, ++parts.MinDecimals;
    parts.MaxDecimals = parts.MinDecimals;
    while (i < pattern.size() && pattern[i] == '#') ++i, ++parts.MaxDecimals;
  }
  if (i != pattern.size() || parts.MaxDecimals > 30)
    throw std::invalid_argument("FormatFloat: unsupported pattern " + pattern);
  return parts;
}

} // namespace

bool OutOfRangeIsTooLarge(std::string_view number) {
  std::size_t i = 0;
  if (i < number.size() && number[i] == '-') ++i;
  long long integerDigits = 0, leadingZeros = 0;
  bool point = false, significant = false;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      point = true;
      continue;
    }
    if (!point) ++integerDigits;
    if (!significant && number[i] == '0') ++leadingZeros;
    else significant = true;
  }
  long long exponent = 0;
  bool negativeExponent = false;
  if (i < number.size()) {
    ++i; // the exponent mark
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) negativeExponent = number[i++] == '-';
    for (; i < number.size() && IsDigit(number[i]); ++i) // saturated far beyond any exponent that matters
      exponent = std::min(exponent * 10 + (number[i] - '0'), 1'000'000'000'000LL);
  }
  const long long firstDigitExponent = integerDigits - 1 - leadingZeros + (negativeExponent ? -exponent : exponent);
  return firstDigitExponent >= 0;
}

// number = blanks [sign] (mantissa [exponent] | ".") blanks; mantissa = digits ["." [digits]]
// or "." digits; exponent = ("e" | "E") [sign] digits. A lone "." is 0: it is what a lone
// decimal comma becomes.
bool TryStrToExtended(const std::string& text, long double& value) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  const std::size_t mantissaStart = i;
  std::size_t integerDigits = 0, fractionDigits = 0;
  while (i < end && IsDigit(text[i])) ++i, ++integerDigits;
  bool point = false;
  if (i < end && text[i] == '.') {
    point = true;
    ++i;
    while (i < end && IsDigit(text[i])) ++i, ++fractionDigits;
  }
  if (integerDigits == 0 && !point) return false;

  const bool lonePoint = integerDigits + fractionDigits == 0;
  if (i < end && (text[i] == 'e' || text[i] == 'E')) {
    if (lonePoint) return false;
    ++i;
    if (i < end && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < end && IsDigit(text[i])) ++i, ++digits;
    if (digits == 0) return false;
  }
  const std::size_t numberEnd = i;
  while (i < end && text[i] == ' ') ++i;
  if (i != end) return false;

  if (lonePoint) {
    value = negative ? -0.0L : 0.0L;
    return true;
  }

  // from_chars takes no sign, so it gets the unsigned number validated above.
  long double wide = 0;
  auto result = ExtendedFromChars(text.data() + mantissaStart, text.data() + numberEnd, wide);
  if (result.ec == std::errc::result_out_of_range) {
    if (OutOfRangeIsTooLarge(std::string_view(text).substr(mantissaStart, numberEnd - mantissaStart))) return false;
    wide = 0; // below the 80-bit range, so 0 in double precision as well
  } else if (result.ec != std::errc() || result.ptr != text.data() + numberEnd) {
    return false;
  }
  value = negative ? -wide : wide;
  return true;
}

bool TryStrToFloat(const std::string& text, double& value) {
  long double wide = 0;
  if (!TryStrToExtended(text, wide)) return false;
  const double narrow = static_cast<double>(wide);
  if (std::isinf(narrow)) return false;
  value = narrow;
  return true;
}

double StrToFloat(const std::string& text) {
  double value;
  if (!TryStrToFloat(text, value)) throw EConvertError(NotAFloatText(text));
  return value;
}

// integer = blanks [sign] (digits | ("$" | "x" | "X" | "0x" | "0X") hexdigits); nothing after.
bool TryStrToInt(const std::string& text, std::int32_t& value) {
  std::size_t i = 0;
  const std::size_t end = text.size();
  while (i < end && text[i] == ' ') ++i;
  bool negative = false;
  if (i < end && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  int base = 10;
  if (i < end && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < end && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }

  // The magnitude may reach 2^31 for the most negative value.
  const std::int64_t limit = negative ? std::int64_t{1} << 31 : (std::int64_t{1} << 31) - 1;
  std::int64_t magnitude = 0;
  std::size_t digits = 0;
  for (; i < end; ++i, ++digits) {
    int digit = base == 16 ? HexDigitValue(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
    if (digit < 0) return false;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return false;
  }
  if (digits == 0) return false;
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

std::int32_t StrToInt(const std::string& text) {
  std::int32_t value;
  if (!TryStrToInt(text, value)) throw EConvertError(NotAnIntegerText(text));
  return value;
}

namespace {

// The general format of rounded digits: fixed for exponents from -4 up to below digits,
// else scientific ("-2E-8", "1.5E20").
std::string GeneralText(bool negative, const TDecimalDigits& decimal, int digitsLimit) {
  const std::string& digits = decimal.Digits;
  const int count = static_cast<int>(digits.size());
  std::string text = negative ? "-" : "";
  if (decimal.Exponent >= -4 && decimal.Exponent < digitsLimit) {
    if (decimal.Exponent < 0) {
      text += "0.";
      text.append(static_cast<std::size_t>(-decimal.Exponent - 1), '0');
      text += digits;
    } else {
      const int integerDigits = decimal.Exponent + 1;
      if (count <= integerDigits) {
        text += digits;
        text.append(static_cast<std::size_t>(integerDigits - count), '0');
      } else {
        text.append(digits, 0, static_cast<std::size_t>(integerDigits));
        text += '.';
        text.append(digits, static_cast<std::size_t>(integerDigits));
      }
    }
  } else {
    text += digits[0];
    if (count > 1) {
      text += '.';
      text.append(digits, 1);
    }
    text += 'E';
    text += std::to_string(decimal.Exponent);
  }
  return text;
}

// The value of rounded digits, read back in 80 bits.
long double DigitsValue(const TDecimalDigits& decimal) {
  const std::string text = decimal.Digits + "e" + std::to_string(decimal.Exponent - static_cast<int>(decimal.Digits.size()) + 1);
  long double value = 0;
  ExtendedFromChars(text.data(), text.data() + text.size(), value);
  return value;
}

} // namespace

std::string FloatToStr(long double value) { return FloatToStrDigits(value, 15); }

std::string FloatToStrDigits(long double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  return GeneralText(value < 0, RoundToSignificantAway(std::fabs(value), digits), digits);
}

std::string FloatToStrOutward(long double value, int digits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (value == 0) return "0";
  // The nearest digits, one step further out where they read back below the magnitude.
  const long double magnitude = std::fabs(value);
  TDecimalDigits decimal = RoundToSignificant(magnitude, digits);
  if (DigitsValue(decimal) < magnitude) {
    decimal.Digits.append(static_cast<std::size_t>(digits) - decimal.Digits.size(), '0');
    IncrementDecimal(decimal.Digits);
    if (decimal.Digits.size() > static_cast<std::size_t>(digits)) { // 99 became 100
      decimal.Digits.pop_back();
      ++decimal.Exponent;
    }
    while (decimal.Digits.size() > 1 && decimal.Digits.back() == '0') decimal.Digits.pop_back();
  }
  return GeneralText(value < 0, decimal, digits);
}

std::string FormatFloat(const std::string& pattern, long double value) {
  const TPattern parts = ParsePattern(pattern);
  if (!std::isfinite(value)) return NonFiniteText(value);
  const long double magnitude = std::fabs(value);
  if (magnitude >= 1e18L) return FloatToStr(value);

  std::string fixed = FixedRounded(magnitude, parts.MaxDecimals);
  std::size_t pointAt = fixed.find('.');
  std::string integerPart = fixed.substr(0, pointAt);
  std::string decimals = pointAt == std::string::npos ? "" : fixed.substr(pointAt + 1);
  while (decimals.size() > static_cast<std::size_t>(parts.MinDecimals) && decimals.back() == '0')
    decimals.pop_back();

  // Leading zeros only as far as the pattern asks for integer digits ("#.##" writes .5).
  std::size_t firstKept = 0;
  while (firstKept < integerPart.size() &&
         integerPart.size() - firstKept > static_cast<std::size_t>(parts.MinIntegerDigits) &&
         integerPart[firstKept] == '0')
    ++firstKept;
  integerPart.erase(0, firstKept);
  if (integerPart.size() < static_cast<std::size_t>(parts.MinIntegerDigits))
    integerPart.insert(0, static_cast<std::size_t>(parts.MinIntegerDigits) - integerPart.size(), '0');

  // A value that rounds to zero is written without its sign.
  const bool zero = integerPart.find_first_not_of('0') == std::string::npos &&
                    decimals.find_first_not_of('0') == std::string::npos;
  std::string text = value < 0 && !zero ? "-" : "";
  text += integerPart;
  if (!decimals.empty()) {
    text += '.';
    text += decimals;
  }
  return text;
}
