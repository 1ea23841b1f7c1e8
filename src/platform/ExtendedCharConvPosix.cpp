/*
 * Forwards both conversions to the standard library's long double overloads; reading relies on
 * their default format, chars_format::general, which the header promises.
 */
#include "platform/ExtendedCharConv.h"

// The C++ library converts long double itself.

std::from_chars_result ExtendedFromChars(const char* first, const char* last, long double& value) {
  return std::from_chars(first, last, value);
}

std::to_chars_result ExtendedToChars(char* first, char* last, long double value, std::chars_format format,
                                     int precision) {
  return std::to_chars(first, last, value, format, precision);
}
