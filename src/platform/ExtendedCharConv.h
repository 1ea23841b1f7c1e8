#pragma once
// std::from_chars and std::to_chars for the 80-bit long double, correctly rounded on every
// platform the program builds for. MinGW-w64's C++ library takes long double for double there
// (as Microsoft's compilers define it), which would round every literal and every printed
// digit to 53 bits; its C library converts the full 80 bits.

#include <charconv>

// As std::from_chars with std::chars_format::general: an optional "-", digits with an optional
// point, an optional exponent. Out of range (overflow or underflow) leaves value unchanged.
std::from_chars_result ExtendedFromChars(const char* first, const char* last, long double& value);

// As std::to_chars with std::chars_format::scientific or ::fixed and the given precision.
std::to_chars_result ExtendedToChars(char* first, char* last, long double value, std::chars_format format,
                                     int precision);
