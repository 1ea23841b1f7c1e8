#pragma once
// The 80-bit elementary functions of the evaluator: sin, cos and tan from exactly reducing
// long double functions, the others on the x87 unit as the term language
// expects them (fpatan, fyl2x, f2xm1, fscale). Inline, so that the evaluator and a
// hand-written reference of the same term run the very same instructions.
//
// None of them raises anything: a fault shows as an infinity or a NaN in the result, and
// the checked evaluator classifies it. Faults use the x87 defaults (all exceptions masked).

#include <cmath>
#include <cstdint>

#include "platform/ExtendedTrigonometry.h"
#include "platform/FloatEnvironment.h" // x86-64 with the x87 80-bit format, checked at compile time

namespace Elementary {

inline constexpr long double Two63 = 9223372036854775808.0L;
// log2(e) and pi/2 rounded to 80 bits; equal to what fldl2e and fldpi (halved) load.
inline constexpr long double Log2E = 1.44269504088896340735992468100189214L;
inline constexpr long double HalfPi = 1.57079632679489661923132169163975144L;

inline long double Abs(long double a) { return __builtin_fabsl(a); }

// A float holds the infinity, so comparing with it loads 4 bytes; |a| < inf is false exactly
// for the infinities and NaN (and for the encodings the unit does not accept).
inline constexpr float Infinity = __builtin_inff();

inline bool IsFinite(long double a) { return Abs(a) < Infinity; }

// sin, cos and tan reduce the argument exactly (platform/ExtendedTrigonometry.h) and stay
// within 2 units in the last place for every argument below 2^63. Arguments of 2^63 and more
// keep the unit's rules: sin and cos give 0, tan has no value.
inline long double Sin(long double a) {
  if (Abs(a) >= Two63) return 0.0L;
  return ExtendedSin(a);
}

inline long double Cos(long double a) {
  if (Abs(a) >= Two63) return 0.0L;
  return ExtendedCos(a);
}

// An argument of 2^63 or more (or an infinity) has no tangent: NaN, an invalid operation.
inline long double Tan(long double a) {
  if (Abs(a) >= Two63) return __builtin_nanl("");
  return ExtendedTan(a);
}

// The angle of (x, y), y first as in atan2.
inline long double ArcTan2(long double y, long double x) {
  long double r;
  asm("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)");
  return r;
}

inline long double Sqrt(long double a) {
  asm("fsqrt" : "+t"(a));
  return a;
}

// ln a = ln 2 * log2 a in one fyl2x: -inf at 0, NaN below 0.
inline long double Ln(long double a) {
  asm("fldln2\n\tfxch %%st(1)\n\tfyl2x" : "+t"(a) : : "st(1)");
  return a;
}

// Round to the nearest integer, ties to even (the default rounding of the unit).
inline long double RoundToIntegral(long double a) {
  asm("frndint" : "+t"(a));
  return a;
}

// 2^u = 2^f * 2^k with k the integer nearest to u and f = u - k (|f| <= 1/2). A finite u
// beyond the exponent range gives f = 0 and a scale that overflows to infinity or
// underflows to 0; an infinite or NaN u gives NaN (inf - inf), an invalid operation, as on
// the unit.
inline long double Exp2(long double u) {
  long double k = RoundToIntegral(u);
  long double f = u - k;
  asm("f2xm1" : "+t"(f));
  long double p = f + 1.0L;
  asm("fscale" : "+t"(p) : "u"(k));
  return p;
}

// e^t = 2^(t * log2 e).
inline long double Exp(long double t) { return Exp2(t * Log2E); }

// Integral exponents up to this bound are multiplied out one factor after the other;
// larger ones by square-and-multiply, so that every evaluation takes bounded time.
inline constexpr long long SequentialPowerBound = 1024;

// b^r for 2 <= r <= SequentialPowerBound by r - 1 multiplications from the left, squares and
// cubes without a loop: the fast list's integral powers.
inline long double PowerSequential(long double b, std::int32_t r) {
  if (r == 2) return b * b;
  if (r == 3) return b * b * b;
  long double result = b;
  for (std::int32_t i = 1; i < r; ++i) result = result * b;
  return result;
}

// The arithmetic as the unit does it, without any check. The composite functions below are
// written once over such an arithmetic; the checked evaluator passes one that classifies
// every step, so both evaluators compute the very same operations.
struct TPlainArith {
  static long double Add(long double a, long double b) { return a + b; }
  static long double Sub(long double a, long double b) { return a - b; }
  static long double Mul(long double a, long double b) { return a * b; }
  static long double Div(long double a, long double b) { return a / b; }
  static long double Sqrt(long double a) { return Elementary::Sqrt(a); }
  static long double Ln(long double a) { return Elementary::Ln(a); }
  static long double Exp(long double a) { return Elementary::Exp(a); }
  static long double Tan(long double a) { return Elementary::Tan(a); }
  static void Compare(long double) {}
};

template <class TArith> long double CtgWith(long double a, TArith& m) { return m.Div(1.0L, m.Tan(a)); }

template <class TArith> long double ArcSinWith(long double a, TArith& m) {
  return ArcTan2(a, m.Sqrt(m.Sub(1.0L, m.Mul(a, a))));
}

template <class TArith> long double ArcCosWith(long double a, TArith& m) {
  return ArcTan2(m.Sqrt(m.Sub(1.0L, m.Mul(a, a))), a);
}

inline long double ArcTg(long double a) { return ArcTan2(a, 1.0L); }

// A comparison has no result for NaN: the checked arithmetic's Compare classifies that.
template <class TArith> long double SignWith(long double a, TArith& m) {
  m.Compare(a);
  return a < 0 ? -1.0L : a > 0 ? 1.0L : 0.0L;
}

template <class TArith> long double HeavisideWith(long double a, TArith& m) {
  m.Compare(a);
  return a >= 0 ? 1.0L : 0.0L;
}

template <class TArith> long double ArcCtgWith(long double a, TArith& m) { return m.Sub(HalfPi, ArcTg(a)); }

// The hyperbolic functions from e^a and e^-a, so that each overflows with either of them.
template <class TArith> long double ShWith(long double a, TArith& m) {
  const long double ep = m.Exp(a), en = m.Exp(-a);
  return m.Div(m.Sub(ep, en), 2.0L);
}

template <class TArith> long double ChWith(long double a, TArith& m) {
  const long double ep = m.Exp(a), en = m.Exp(-a);
  return m.Div(m.Add(ep, en), 2.0L);
}

template <class TArith> long double ThWith(long double a, TArith& m) {
  const long double ep = m.Exp(a), en = m.Exp(-a);
  return m.Div(m.Sub(ep, en), m.Add(ep, en));
}

template <class TArith> long double CthWith(long double a, TArith& m) {
  const long double ep = m.Exp(a), en = m.Exp(-a);
  return m.Div(m.Add(ep, en), m.Sub(ep, en));
}

// b^r for an integral r >= 2: r - 1 multiplications from the left up to the bound,
// square-and-multiply above it.
template <class TArith> long double PowerIntWith(long double b, long long r, TArith& m) {
  long double result = b;
  if (r <= SequentialPowerBound) {
    for (long long i = 1; i < r; ++i) result = m.Mul(result, b);
    return result;
  }
  int bit = 62;
  while (((r >> bit) & 1) == 0) --bit;
  while (bit-- > 0) {
    result = m.Mul(result, result);
    if ((r >> bit) & 1) result = m.Mul(result, b);
  }
  return result;
}

// b^p for any other exponent: e^(p * ln b).
template <class TArith> long double PowerRealWith(long double b, long double p, TArith& m) {
  return m.Exp(m.Mul(p, m.Ln(b)));
}

inline long double Ctg(long double a) { TPlainArith m; return CtgWith(a, m); }
inline long double ArcSin(long double a) { TPlainArith m; return ArcSinWith(a, m); }
inline long double ArcCos(long double a) { TPlainArith m; return ArcCosWith(a, m); }
inline long double ArcCtg(long double a) { TPlainArith m; return ArcCtgWith(a, m); }
inline long double Sh(long double a) { TPlainArith m; return ShWith(a, m); }
inline long double Ch(long double a) { TPlainArith m; return ChWith(a, m); }
inline long double Th(long double a) { TPlainArith m; return ThWith(a, m); }
inline long double Cth(long double a) { TPlainArith m; return CthWith(a, m); }
inline long double PowerInt(long double b, long long r) { TPlainArith m; return PowerIntWith(b, r, m); }
inline long double PowerReal(long double b, long double p) { TPlainArith m; return PowerRealWith(b, p, m); }

} // namespace Elementary
