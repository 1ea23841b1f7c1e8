#pragma once
// The check of the fuzz targets: on failure it prints what was expected and what was seen,
// then aborts, so that libFuzzer (or the replay main) reports the input as a crash.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

[[noreturn]] inline void FuzzFailure(const char* condition, const char* file, int line, const std::string& detail) {
  const std::string report =
      std::string("fuzz check failed: ") + condition + " at " + file + ":" + std::to_string(line) + "\n  " + detail + "\n";
  std::fputs(report.c_str(), stderr);
  std::fflush(stderr);
  std::abort();
}

#define FUZZ_CHECK(condition, detail)                                             \
  do {                                                                            \
    if (!(condition)) FuzzFailure(#condition, __FILE__, __LINE__, (detail));     \
  } while (false)

// The ten bytes of an 80-bit value (the padding of long double left out).
inline bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// An 80-bit value as its sign-exponent word and significand in hex, for reports.
inline std::string BitsText(long double value) {
  unsigned char bytes[10];
  std::memcpy(bytes, &value, 10);
  static const char Hex[] = "0123456789abcdef";
  std::string text;
  for (int i = 9; i >= 0; --i) {
    text += Hex[bytes[i] >> 4];
    text += Hex[bytes[i] & 15];
    if (i == 8) text += ':';
  }
  return text;
}

// Printable form of arbitrary bytes: control and non-ASCII bytes as \xNN, long texts cut.
inline std::string Escaped(const std::string& text, std::size_t limit = 200) {
  static const char Hex[] = "0123456789abcdef";
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 32 && c < 127 && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += Hex[c >> 4];
      out += Hex[c & 15];
    }
  }
  if (text.size() > limit) out += "... (" + std::to_string(text.size()) + " bytes)";
  return "\"" + out + "\"";
}
