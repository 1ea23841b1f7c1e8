#include "platform/ExtendedCharConv.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <clocale>
#include <cstdlib>
#include <string>
#include <system_error>

// MinGW-w64's own conversions (__mingw_strtold, __mingw_snprintf from stdlib.h and stdio.h,
// built on gdtoa) round the full 64-bit significand correctly; the C++ library's go through
// double.

namespace {

// The C library reads and writes the decimal point of the locale set with setlocale; these
// texts always have ".".
char LocalePoint() {
  const std::lconv* conventions = std::localeconv();
  return conventions && conventions->decimal_point && conventions->decimal_point[0] ? conventions->decimal_point[0] : '.';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The end of the longest prefix that std::from_chars would read as a number, or first.
const char* NumberEnd(const char* first, const char* last) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  const char* digitsStart = p;
  while (p != last && IsDigit(*p)) ++p;
  bool anyDigit = p != digitsStart;
  if (p != last && *p == '.') {
    const char* fraction = ++p;
    while (p != last && IsDigit(*p)) ++p;
    anyDigit = anyDigit || p != fraction;
  }
  if (!anyDigit) return first;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    const char* exponentStart = q;
    while (q != last && IsDigit(*q)) ++q;
    if (q != exponentStart) p = q;
  }
  return p;
}

// Keeps the first KeptDigits significant digits and one sticky digit for the rest: the halfway
// points between 80-bit values end within about 16,500 significant digits, so the rounding
// stays as it was, while the C library's time would grow with the square of a long literal.
constexpr std::size_t KeptDigits = 20000;

// The number as "-0.<digits>e<exponent>" with at most KeptDigits + 1 digits and "." as the
// point of the current locale.
std::string ScientificText(const char* first, const char* end) {
  const char* p = first;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::string digits;
  long long pointPosition = 0; // the decimal exponent of 0.<digits>
  bool seenPoint = false, sticky = false;
  for (; p != end && *p != 'e' && *p != 'E'; ++p) {
    if (*p == '.') {
      seenPoint = true;
      continue;
    }
    if (digits.empty() && *p == '0') {
      if (seenPoint) --pointPosition;
      continue;
    }
    if (!seenPoint) ++pointPosition;
    if (digits.size() < KeptDigits)
      digits.push_back(*p);
    else if (*p != '0')
      sticky = true;
  }
  if (digits.empty()) return negative ? "-0" : "0";
  if (sticky) digits.push_back('1');
  long long exponent = 0;
  if (p != end) {
    ++p;
    const bool negativeExponent = *p == '-';
    if (*p == '+' || *p == '-') ++p;
    for (; p != end; ++p) // saturated far beyond any exponent that matters
      exponent = std::min(exponent * 10 + (*p - '0'), 1'000'000'000'000LL);
    if (negativeExponent) exponent = -exponent;
  }
  std::string text = negative ? "-0" : "0";
  text += LocalePoint();
  text += digits;
  text += 'e';
  text += std::to_string(exponent + pointPosition);
  return text;
}

} // namespace

std::from_chars_result ExtendedFromChars(const char* first, const char* last, long double& value) {
  const char* end = NumberEnd(first, last);
  if (end == first) return {first, std::errc::invalid_argument};
  const std::string text = ScientificText(first, end);
  errno = 0;
  const long double converted = __mingw_strtold(text.c_str(), nullptr);
  // Like glibc's strtold behind std::from_chars on Linux, below the normal range counts as out
  // of range; the callers compute subnormals themselves. The smallest normal number counts too:
  // gdtoa gives it for some halfway subnormals (1.5 and 3.5 times the smallest one).
  const bool belowNormal = std::fabs(converted) <= LDBL_MIN && text != "0" && text != "-0";
  if (errno == ERANGE || belowNormal) return {end, std::errc::result_out_of_range};
  value = converted;
  return {end, std::errc()};
}

std::to_chars_result ExtendedToChars(char* first, char* last, long double value, std::chars_format format,
                                     int precision) {
  const char* pattern = format == std::chars_format::fixed ? "%.*Lf" : "%.*Le";
  const std::size_t room = static_cast<std::size_t>(last - first);
  // snprintf needs a byte for its terminating zero, which to_chars does not write.
  std::string buffer(room + 1, '\0');
  const int length = __mingw_snprintf(buffer.data(), buffer.size(), pattern, precision, value);
  if (length < 0 || static_cast<std::size_t>(length) > room) return {last, std::errc::value_too_large};
  const char point = LocalePoint();
  for (int i = 0; i < length; ++i) first[i] = buffer[static_cast<std::size_t>(i)] == point ? '.' : buffer[static_cast<std::size_t>(i)];
  return {first + length, std::errc()};
}
