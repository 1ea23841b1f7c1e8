#include "platform/ExtendedTrigonometry.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/ExtendedErrorFree.h"

// MinGW-w64's sinl, cosl and tanl are the unit's instructions on the unreduced argument. Here
// the argument is reduced exactly, below 2^28 by Cody and Waite's subtraction, above with
// 256 bits of 2/pi (Payne and Hanek's way, in integers), to r in [-pi/4, pi/4] held as two
// 80-bit parts, and the unit's instructions, accurate there,
// take r's leading part, corrected by the first-order term of the trailing one.

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// 2/pi * 2^256, most significant limb first.
constexpr u64 TwoOverPi[4] = {0xa2f9836e4e441529ULL, 0xfc2757d1f534ddc0ULL, 0xdb6295993c439041ULL,
                              0xfe5163abdebbc561ULL};
// pi/2 = PiHalfHigh + PiHalfLow, each with 64 significant bits.
constexpr long double PiHalfHigh = 0xc90fdaa22168c234p-63L;
constexpr long double PiHalfLow = 0xc4c6628b80dc1cd1p-127L;
constexpr long double QuarterPi = 0xc90fdaa22168c234p-64L;

long double UnitSin(long double r) {
  long double s;
  asm("fsin" : "=t"(s) : "0"(r));
  return s;
}

long double UnitCos(long double r) {
  long double c;
  asm("fcos" : "=t"(c) : "0"(r));
  return c;
}

long double UnitTan(long double r) {
  long double t, one;
  asm("fptan" : "=t"(one), "=u"(t) : "0"(r));
  (void)one;
  return t;
}

// a * b = high + low exactly (Dekker's product with Veltkamp's split at 32 bits).
void ExactProduct(long double a, long double b, long double& high, long double& low) {
  high = a * b;
  low = ProductError(a, b, high);
}

// a + b = sum + error exactly.
void ExactSum(long double a, long double b, long double& sum, long double& error) {
  sum = a + b;
  error = SumError(a, b, sum);
}

long double RoundToInteger(long double a) {
  long double r;
  asm("frndint" : "=t"(r) : "0"(a));
  return r;
}

// pi/2 in four parts, the first three with 32 bits each: k times each is exact for k < 2^32.
constexpr long double PiHalf1 = 0xc90fdaa2p-31L;
constexpr long double PiHalf2 = 0x2168c234p-63L;
constexpr long double PiHalf3 = 0xc4c6628bp-95L;
constexpr long double PiHalf4 = 0x80dc1cd129024e08p-159L;
constexpr long double TwoOverPiValue = 0xa2f9836e4e441529p-64L;
constexpr long double CodyWaiteLimit = 0x1p28L;

// For magnitudes below 2^28 (k below 2^28): Cody and Waite's subtraction of k * pi/2 in
// exact parts, the 160 bits of pi/2 far more than the cancellation there takes.
int ReduceModerate(long double magnitude, long double& high, long double& low) {
  const long double k = RoundToInteger(magnitude * TwoOverPiValue);
  const long double first = magnitude - k * PiHalf1; // exact: both within a factor 2
  long double second, secondError, third, thirdError;
  ExactSum(first, -(k * PiHalf2), second, secondError);
  ExactSum(second, -(k * PiHalf3), third, thirdError);
  const long double rest = secondError + thirdError - k * PiHalf4;
  high = third + rest;
  low = rest - (high - third);
  return static_cast<int>(static_cast<std::int64_t>(k) & 3);
}

// |x| = k * pi/2 + (high + low) with |high + low| <= pi/4 (about); gives k mod 4.
int Reduce(long double magnitude, long double& high, long double& low) {
  if (magnitude < CodyWaiteLimit) return ReduceModerate(magnitude, high, low);
  int exponent = 0;
  const long double fraction = std::frexp(magnitude, &exponent); // magnitude = fraction * 2^exponent
  const u64 m = static_cast<u64>(std::ldexp(fraction, 64));       // magnitude = m * 2^(exponent - 64)
  // m * TwoOverPi: five limbs, least significant first.
  u64 product[5] = {};
  u128 carry = 0;
  for (int i = 3; i >= 0; --i) {
    const u128 part = static_cast<u128>(m) * TwoOverPi[i] + carry;
    product[3 - i] = static_cast<u64>(part);
    carry = part >> 64;
  }
  product[4] = static_cast<u64>(carry);
  // x * 2/pi = product * 2^(exponent - 64 - 256): its binary point lies shift bits up.
  const int shift = 320 - exponent; // exponent <= 63 here, so at least 257
  auto bitsAt = [&](int lowest) -> u64 { // the 64 bits of product from bit lowest upwards
    const int word = lowest / 64, offset = lowest % 64;
    const u64 below = word < 5 ? product[word] : 0, above = word + 1 < 5 ? product[word + 1] : 0;
    return offset == 0 ? below : (below >> offset) | (above << (64 - offset));
  };
  int quadrant = static_cast<int>(bitsAt(shift) & 3);
  // The fraction's first 128 bits.
  u128 rest = (static_cast<u128>(bitsAt(shift - 64)) << 64) | bitsAt(shift - 128);
  bool negative = false;
  if (rest >> 127) { // a half or more: round k up, r is negative
    rest = ~rest + 1;
    negative = true;
    quadrant = (quadrant + 1) & 3;
  }
  int zeros = 0;
  while (zeros < 127 && !((rest << zeros) >> 127)) ++zeros;
  rest <<= zeros;
  const long double upper = std::ldexp(static_cast<long double>(static_cast<u64>(rest >> 64)), -64 - zeros);
  const long double lower = std::ldexp(static_cast<long double>(static_cast<u64>(rest)), -128 - zeros);
  // r = (upper + lower) * (PiHalfHigh + PiHalfLow), its small products summed once.
  long double productHigh, productLow;
  ExactProduct(upper, PiHalfHigh, productHigh, productLow);
  productLow += upper * PiHalfLow + lower * PiHalfHigh;
  high = productHigh + productLow;
  low = productLow - (high - productHigh);
  if (negative) {
    high = -high;
    low = -low;
  }
  return quadrant;
}

} // namespace

long double ExtendedSin(long double x) {
  const long double magnitude = std::fabs(x);
  if (!(magnitude > QuarterPi) || !std::isfinite(x)) return UnitSin(x); // small, or no value (NaN)
  long double high, low;
  const int quadrant = Reduce(magnitude, high, low);
  const long double s = UnitSin(high) + UnitCos(high) * low, c = UnitCos(high) - UnitSin(high) * low;
  const long double value = quadrant == 0 ? s : quadrant == 1 ? c : quadrant == 2 ? -s : -c;
  return x < 0 ? -value : value;
}

long double ExtendedCos(long double x) {
  const long double magnitude = std::fabs(x);
  if (!(magnitude > QuarterPi) || !std::isfinite(x)) return UnitCos(x);
  long double high, low;
  const int quadrant = Reduce(magnitude, high, low);
  const long double s = UnitSin(high) + UnitCos(high) * low, c = UnitCos(high) - UnitSin(high) * low;
  return quadrant == 0 ? c : quadrant == 1 ? -s : quadrant == 2 ? -c : s;
}

long double ExtendedTan(long double x) {
  const long double magnitude = std::fabs(x);
  if (!(magnitude > QuarterPi) || !std::isfinite(x)) return UnitTan(x);
  long double high, low;
  const int quadrant = Reduce(magnitude, high, low);
  const long double t = UnitTan(high);
  const long double value = t + (1 + t * t) * low;
  const long double tangent = (quadrant & 1) ? -1 / value : value;
  return x < 0 ? -tangent : tangent;
}
