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

// The decimal of a text that TryStrToExtended read, as the sign, the significant digits and
// the power of ten of the last one: "-0.0250" is "-25e-3". Empty where the written exponent
// has more than nine digits, which no comparison needs.
std::string CanonicalDecimal(const std::string& text) {
  std::string digits;
  long long exponent = 0;
  bool negative = false, point = false;
  std::size_t i = 0;
  for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
    const char c = text[i];
    if (c == '-') negative = true;
    if (c == '.') point = true;
    if (c < '0' || c > '9') continue;  // blanks, the sign and the point
    if (point) --exponent;
    if (c != '0' || !digits.empty()) digits += c;
  }
  if (i < text.size()) {
    long long written = 0;
    int length = 0;
    bool below = false;
    for (++i; i < text.size(); ++i) {
      if (text[i] == '-') below = true;
      if (text[i] < '0' || text[i] > '9' || (text[i] == '0' && length == 0)) continue;
      if (++length > 9) return {};
      written = written * 10 + (text[i] - '0');
    }
    exponent += below ? -written : written;
  }
  while (!digits.empty() && digits.back() == '0') digits.pop_back(), ++exponent;
  if (digits.empty()) return "0";
  return (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
}

} // namespace

bool OppositeBounds(const TTypedBound& a, const TTypedBound& b) {
  if (a.Typed != -b.Typed) return false;
  if (a.Residue == 0 && b.Residue == 0) return true;
  // 80 bits hold neither decimal: the same 80-bit number stands for many of them.
  if (a.Residue == 0 || b.Residue == 0 || a.Decimal.empty() || b.Decimal.empty()) return false;
  return a.Decimal == "-" + b.Decimal || b.Decimal == "-" + a.Decimal;
}

TTypedBound TypedBound(const std::string& text, double stored) {
  long double typed = 0;
  if (!TryStrToExtended(text, typed) || static_cast<double>(typed) != stored) return StoredBound(stored);
  // from_chars rounds to nearest: within half a unit, at most |typed| 2^-64 (or half the
  // smallest subnormal).
  if (HeldExactly(text, typed)) return {stored, typed, 0, {}};
  return {stored, typed, std::fabs(typed) * 0x1p-64L + LDBL_TRUE_MIN, CanonicalDecimal(text)};
}
