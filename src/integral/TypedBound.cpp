#include "integral/TypedBound.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/NumberText.h"

namespace {

using TWide = unsigned __int128;

// The twos of a non-zero number taken out: value = odd * 2^twos.
int TakeTwos(TWide& value) {
  int twos = 0;
  while ((value & 1) == 0) value >>= 1, ++twos;
  return twos;
}

// Whether the 80-bit value is exactly the decimal of text (already read by TryStrToExtended):
// the decimal N * 10^E is m * 2^q exactly when the odd parts and the powers of two agree,
// 5^|E| going to the side of the negative exponent. Long texts (more than 36 significant
// digits) and far exponents count as not held, which only widens the bound.
bool HeldExactly(const std::string& text, long double value) {
  TWide digits = 0;
  int significant = 0, exponent = 0;
  bool point = false, seenNonZero = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '.') {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') continue;  // blanks and the sign
    if (point) --exponent;
    if (c == '0' && !seenNonZero) continue;
    seenNonZero = true;
    if (++significant > 36) return false;
    digits = digits * 10 + static_cast<unsigned>(c - '0');
  }
  if (i < text.size()) {
    long written = 0;
    bool negative = false;
    for (++i; i < text.size(); ++i) {
      if (text[i] == '-') negative = true;
      if (text[i] >= '0' && text[i] <= '9' && written < 100000) written = written * 10 + (text[i] - '0');
    }
    exponent += static_cast<int>(negative ? -written : written);
  }
  if (digits == 0) return value == 0;
  if (value == 0 || !std::isfinite(value)) return false;
  while (digits % 10 == 0) digits /= 10, ++exponent;
  int binary = 0;
  const long double fraction = std::frexp(std::fabs(value), &binary);
  TWide mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  const int q = binary - 64 + TakeTwos(mantissa);
  const int twos = TakeTwos(digits);
  const int five = exponent < 0 ? -exponent : exponent;
  if (five > 54) return false;
  TWide& grown = exponent >= 0 ? digits : mantissa;
  for (int k = 0; k < five; ++k) {
    if (grown > ~TWide{0} / 5) return false;
    grown *= 5;
  }
  return digits == mantissa && twos + exponent == q;
}

} // namespace

TTypedBound TypedBound(const std::string& text, double stored) {
  long double typed = 0;
  if (!TryStrToExtended(text, typed) || static_cast<double>(typed) != stored) return StoredBound(stored);
  // from_chars rounds to nearest: within half a unit, at most |typed| 2^-64 (or half the
  // smallest subnormal).
  const long double residue = HeldExactly(text, typed) ? 0.0L : std::fabs(typed) * 0x1p-64L + LDBL_TRUE_MIN;
  return {stored, typed, residue};
}
