#pragma once
// The shapes of the numbers the program prints, and whether a printed number lies within
// the double range, decided from its text alone (independently of the conversions tested).

#include <cstddef>
#include <string>

namespace numbershape {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from i on; returns how many.
inline std::size_t Digits(const std::string& text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && IsDigit(text[i])) ++i;
  return i - start;
}

// Fixed form: ["-"] integer digits ["." decimals]. At least minInteger integer digits, with
// no leading zero beyond those (so one "0" for a number below 1 when minInteger is 1, none
// when it is 0); minDecimals to maxDecimals decimals, ending in no "0" beyond minDecimals; a
// "-" never stands before a number that is all zeros.
inline bool IsFixed(const std::string& text, std::size_t minInteger, std::size_t minDecimals, std::size_t maxDecimals) {
  std::size_t i = 0;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  const std::size_t integerStart = i;
  const std::size_t integerDigits = Digits(text, i);
  if (integerDigits < minInteger) return false;
  if (integerDigits > minInteger && text[integerStart] == '0') return false;
  std::size_t decimals = 0;
  if (i < text.size() && text[i] == '.') {
    ++i;
    decimals = Digits(text, i);
    if (decimals == 0 || decimals > maxDecimals) return false;
    if (decimals > minDecimals && text[i - 1] == '0') return false;
  }
  if (decimals < minDecimals) return false;
  if (i != text.size() || integerDigits + decimals == 0) return false;
  if (negative && text.find_first_of("123456789") == std::string::npos) return false;
  return true;
}

// Scientific form of the general format: ["-"] digit ["." digits] "E" ["-"] digits, the
// first digit not 0, no trailing zero in the decimals, no leading zero in the exponent.
inline bool IsScientific(const std::string& text, std::size_t maxSignificant) {
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') ++i;
  if (i >= text.size() || !IsDigit(text[i]) || text[i] == '0') return false;
  ++i;
  std::size_t significant = 1;
  if (i < text.size() && text[i] == '.') {
    ++i;
    const std::size_t decimals = Digits(text, i);
    if (decimals == 0 || text[i - 1] == '0') return false;
    significant += decimals;
  }
  if (significant > maxSignificant) return false;
  if (i >= text.size() || text[i] != 'E') return false;
  ++i;
  if (i < text.size() && text[i] == '-') ++i;
  const std::size_t exponentStart = i;
  const std::size_t exponentDigits = Digits(text, i);
  if (exponentDigits == 0 || (exponentDigits > 1 && text[exponentStart] == '0')) return false;
  return i == text.size();
}

// Significant digits of a fixed text (leading zeros of the number left out).
inline std::size_t SignificantDigits(const std::string& text) {
  std::string digits;
  for (char c : text)
    if (IsDigit(c)) digits += c;
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  std::size_t last = digits.size();
  if (text.find('.') == std::string::npos)
    while (last > first + 1 && digits[last - 1] == '0') --last;  // integer zeros need not count
  return last - first;
}

// Whether a well-formed fixed or scientific text lies within the double range: its magnitude
// at most 1.7976931348623157E308 (fixed texts here are always far below).
inline bool WithinDoubleRange(const std::string& text) {
  const std::size_t e = text.find('E');
  if (e == std::string::npos) return true;
  std::size_t i = e + 1;
  const bool negativeExponent = text[i] == '-';
  if (negativeExponent) ++i;
  if (negativeExponent) return true;
  const std::string exponentText = text.substr(i);
  if (exponentText.size() > 3) return false;
  const int exponent = std::stoi(exponentText);
  if (exponent != 308) return exponent < 308;
  std::string mantissa;
  for (std::size_t k = 0; k < e; ++k)
    if (IsDigit(text[k])) mantissa += text[k];
  mantissa.resize(17, '0');
  return mantissa <= "17976931348623157";
}

} // namespace numbershape
