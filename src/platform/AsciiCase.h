#pragma once
// Lower-casing as the program does it everywhere: only "A" to "Z" change; every other byte
// (digits, signs, the bytes from 128 up of the 8-bit code page) stays as it is.

#include <string>
#include <string_view>

constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLowerCase(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = AsciiLower(c);
  return lowered;
}
