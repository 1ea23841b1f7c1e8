#pragma once
// Interval arithmetic on 80-bit ranges for the term's enclosures and their Taylor
// coefficients. Each operation is done in 80 bits to nearest and then widened outwards by
// more than its rounding error: one unit in the last place for + - * / and the square root,
// a few for the elementary functions (whose 80-bit versions stay within two), and for e^t the
// error of t * log2(e), which grows with t. At single points of the term (TNotes::Tight),
// + - * / and the square root round each bound by its exact error instead, one unit on one
// side. The functions follow the evaluator's formulas, so that a range holds the exact value and the value the evaluator computes alike (or, asked
// for the exact value only, e^t tightly by an exact reduction), and they note on the way what
// may go wrong: a fault, or a place where the term stops being smooth.

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/ExtendedErrorFree.h"

struct TRange {
  long double Lo = 0;
  long double Hi = 0;
};

namespace Interval {

inline constexpr long double Infinity = __builtin_infl();
// One unit in the last place of a value v is at most |v| * Unit.
inline constexpr long double Unit = 0x1p-63L;
inline constexpr long double Pi = 3.14159265358979323846264338327950288L;

// How far each operation's result is moved outwards, in units of |v| 2^-63, which is at least
// one unit in the last place of v: more than the operation's rounding error. + - * / and the
// square root move a bound only by one unit, and only where its exact error says the exact
// value lies on that side (the directed roundings below); BasicUlps is their fallback.
inline constexpr long double BasicUlps = 1;     // + - * / and the square root: within half a unit
inline constexpr long double UnitUlps = 2;      // fpatan, fyl2x: within one unit
inline constexpr long double LibraryUlps = 6;   // sin, cos, tan of the C library: within two units
// The exact sin, cos and tan alone: the library's value is within two units of them (and of
// the slack of the reduced argument), and only the evaluator's own two units come on top.
inline constexpr long double ExactLibraryUlps = 3;

inline bool IsFinite(long double v) { return __builtin_isfinite(v); }
inline bool IsNan(long double v) { return __builtin_isnan(v); }
inline bool Contains(TRange r, long double v) { return r.Lo <= v && v <= r.Hi; }

// The smallest and largest of the four products of [xl; xh] and [yl; yh] rounded to nearest,
// picked by the signs of the bounds instead of compared: rounding is monotone, so the
// rounded product of the exact extremes' factors is the extreme of the rounded ones (but for
// the sign of a zero, which no sum of them keeps). Only where both ranges hold 0 inside do
// two candidates remain. Finite bounds.
inline void RoundedProductExtremes(long double xl, long double xh, long double yl, long double yh, long double& low,
                                   long double& high) {
  if (xl >= 0) {
    if (yl >= 0) low = xl * yl, high = xh * yh;
    else if (yh <= 0) low = xh * yl, high = xl * yh;
    else low = xh * yl, high = xh * yh;
  } else if (xh <= 0) {
    if (yl >= 0) low = xl * yh, high = xh * yl;
    else if (yh <= 0) low = xh * yh, high = xl * yl;
    else low = xl * yh, high = xl * yl;
  } else {
    if (yl >= 0) low = xl * yh, high = xh * yh;
    else if (yh <= 0) low = xh * yl, high = xl * yl;
    else low = std::min(xl * yh, xh * yl), high = std::max(xl * yl, xh * yh);
  }
}

// v moved outwards by ulps units in its last place and by the smallest subnormal, so that
// the exact result of an operation whose rounding error is below ulps - 1 units lies inside.
inline long double Down(long double v, long double ulps) {
  return IsFinite(v) ? v - (__builtin_fabsl(v) * (ulps * Unit) + LDBL_TRUE_MIN) : v;
}
inline long double Up(long double v, long double ulps) {
  return IsFinite(v) ? v + (__builtin_fabsl(v) * (ulps * Unit) + LDBL_TRUE_MIN) : v;
}
inline TRange Widened(long double lo, long double hi, long double ulps) { return {Down(lo, ulps), Up(hi, ulps)}; }

// What the operations of one evaluation met: a possible fault (MayFail), a certain one at
// every point (MustFail), a value beyond the 80-bit range at every point (MustOverflow: the
// term is defined there, only 80 bits cannot hold it), a possible kink, jump or pole (Rough),
// one that is not just at an edge of the range where abs, sgn or h switch (Kinked), and the
// first operation that raised one of them with its critical quantity (a divisor, the
// argument of abs ...).
struct TNotes {
  bool MayFail = false, MustFail = false, MustOverflow = false, Rough = false, Kinked = false;
  // The ranges need hold the exact values only, not the evaluator's as well: e^t then stays
  // within a few units where the evaluator's own e^t drifts by the error of t * log2(e).
  bool ExactOnly = false;
  // + - * / and the square root round each bound by its exact error, to its neighbour on
  // the side where the exact value lies (one unit, one side), instead of widening both by one
  // or two units: for points of the term (the rule's nodes), where the roundings are all the
  // width there is; over a range the range's own width outweighs them, and the exact errors
  // cost more than the operation.
  bool Tight = false;
  std::int32_t Culprit = -1, Index = 0, Watch = -1;
  TRange Critical, Watched;

  // The operation's critical quantity; may, rough and kinked say what it means here.
  void Note(TRange critical, bool may, bool rough, bool kinked) {
    if (Index == Watch) Watched = critical;
    MayFail |= may;
    Rough |= rough;
    Kinked |= kinked;
    if ((may || rough) && Culprit < 0) {
      Culprit = Index;
      Critical = critical;
    }
  }
  void Fail() { MustFail = true; }
  void Overflow() {
    MustOverflow = true;
    MayFailHere();
  }
  void MayFailHere() {
    if (!MayFail && Culprit < 0) Culprit = Index;
    MayFail = true;
  }
};

// An enclosure whose bounds an undefined operation turned into NaN, or that overflowed the
// 80-bit range, has no finite bounds to trust: the values may be anything there.
inline TRange Checked(TRange r, TNotes& s) {
  if (IsNan(r.Lo) || IsNan(r.Hi)) {
    s.MayFailHere();
    return {-Infinity, Infinity};
  }
  if (r.Lo == Infinity || r.Hi == -Infinity) s.Overflow();
  else if (!IsFinite(r.Lo) || !IsFinite(r.Hi)) s.MayFailHere();
  return r;
}

// The neighbours of a finite v, for the directed roundings below: v less (more) |v| 2^-64
// (1 + 2^-63), which lies between a half and one and a half units of v, so that the rounded
// difference is the next number on that side (two units at most in the subnormal range, which
// the smallest subnormal reaches into).
inline constexpr long double NeighbourStep = 0x1p-64L + 0x1p-127L;
inline long double Below(long double v) { return v - (__builtin_fabsl(v) * NeighbourStep + LDBL_TRUE_MIN); }
inline long double Above(long double v) { return v + (__builtin_fabsl(v) * NeighbourStep + LDBL_TRUE_MIN); }

// a + b rounded down (up): the sum rounded to nearest, or its neighbour where TwoSum's exact
// error says the exact sum lies beyond it. An infinite or NaN bound stays as it is.
inline long double SumDown(long double a, long double b) {
  const long double sum = a + b;
  return SumError(a, b, sum) < 0 ? Below(sum) : sum;
}
inline long double SumUp(long double a, long double b) {
  const long double sum = a + b;
  return SumError(a, b, sum) > 0 ? Above(sum) : sum;
}

// Whether Dekker's product error of a and b (and the remainders of / and the square root,
// built from it) is exact: factors and product well inside the normal range.
inline bool SplitsExactly(long double a, long double b, long double product) {
  constexpr long double Tiny = 0x1p-16000L, Huge = 0x1p16000L;
  const long double x = __builtin_fabsl(a), y = __builtin_fabsl(b), p = __builtin_fabsl(product);
  return x >= Tiny && x <= Huge && y >= Tiny && y <= Huge && p >= Tiny && p <= Huge;
}

// a * b rounded down (up); outside the range of the exact error by the old widening. A
// product with a factor 0 is exact.
inline long double ProductDown(long double a, long double b) {
  const long double product = a * b;
  if (a == 0 || b == 0) return product;
  if (!SplitsExactly(a, b, product)) return Down(product, BasicUlps);
  return ProductError(a, b, product) < 0 ? Below(product) : product;
}
inline long double ProductUp(long double a, long double b) {
  const long double product = a * b;
  if (a == 0 || b == 0) return product;
  if (!SplitsExactly(a, b, product)) return Up(product, BasicUlps);
  return ProductError(a, b, product) > 0 ? Above(product) : product;
}

// The sign of a - q b for the rounded quotient q = a / b: a - q b is exact in 80 bits, and
// so is its computation from Dekker's product (q b less a is exact, the two being close).
// 0 where the exact remainder cannot be had.
inline int QuotientSide(long double a, long double b, long double q) {
  if (a == 0) return 0;
  const long double p = q * b;
  const long double remainder = (a - p) - ProductError(q, b, p);
  // The exact quotient less q is remainder / b.
  return remainder == 0 ? 0 : (remainder > 0) == (b > 0) ? 1 : -1;
}
inline long double QuotientDown(long double a, long double b) {
  const long double q = a / b;
  if (a == 0) return q;
  if (!SplitsExactly(q, b, a)) return Down(q, BasicUlps);
  return QuotientSide(a, b, q) < 0 ? Below(q) : q;
}
inline long double QuotientUp(long double a, long double b) {
  const long double q = a / b;
  if (a == 0) return q;
  if (!SplitsExactly(q, b, a)) return Up(q, BasicUlps);
  return QuotientSide(a, b, q) > 0 ? Above(q) : q;
}

// A rounded result and the sign of its exact error as a range: the point itself where it is
// exact, else the result and its neighbour on the side of the error.
inline TRange AroundRounded(long double v, long double error) {
  return {error < 0 ? Below(v) : v, error > 0 ? Above(v) : v};
}

// The tight forms of + * / (TNotes::Tight), out of line: the wide ones stay as cheap as ever.
TRange TightSum(TRange a, TRange b);
TRange TightProduct(TRange a, TRange b);
TRange TightQuotient(TRange a, TRange b);

inline TRange Add(TRange a, TRange b, TNotes& s) {
  if (s.Tight) return Checked(TightSum(a, b), s);
  const long double lo = a.Lo + b.Lo, hi = a.Hi + b.Hi;
  // A sum that rounds to 0 is exact.
  return Checked({lo == 0 ? lo : Down(lo, BasicUlps), hi == 0 ? hi : Up(hi, BasicUlps)}, s);
}

inline TRange Negated(TRange a) { return {-a.Hi, -a.Lo}; }

inline TRange Sub(TRange a, TRange b, TNotes& s) { return Add(a, Negated(b), s); }

inline TRange Mul(TRange a, TRange b, TNotes& s) {
  // Factors of one sign each, finite: two products are the extremes (most of the Taylor
  // series' products are of this kind).
  if (IsFinite(a.Lo) && IsFinite(a.Hi) && IsFinite(b.Lo) && IsFinite(b.Hi)) {
    if (s.Tight) return Checked(TightProduct(a, b), s);
    if ((a.Lo > 0 || a.Hi < 0) && (b.Lo > 0 || b.Hi < 0)) {
      const bool aUp = a.Lo > 0, bUp = b.Lo > 0;
      const long double lo = aUp == bUp ? (aUp ? a.Lo * b.Lo : a.Hi * b.Hi) : (aUp ? a.Hi * b.Lo : a.Lo * b.Hi);
      const long double hi = aUp == bUp ? (aUp ? a.Hi * b.Hi : a.Lo * b.Lo) : (aUp ? a.Lo * b.Hi : a.Hi * b.Lo);
      return Checked({Down(lo, BasicUlps), Up(hi, BasicUlps)}, s);
    }
  }
  const long double p0 = a.Lo * b.Lo, p1 = a.Lo * b.Hi, p2 = a.Hi * b.Lo, p3 = a.Hi * b.Hi;
  if (IsNan(p0) || IsNan(p1) || IsNan(p2) || IsNan(p3)) return Checked({p0 + p1 + p2 + p3, 0}, s);
  long double lo = std::min(std::min(p0, p1), std::min(p2, p3)), hi = std::max(std::max(p0, p1), std::max(p2, p3));
  // A product that is 0 because a factor is 0 is exact.
  const bool zeroFactor = a.Lo == 0 || a.Hi == 0 || b.Lo == 0 || b.Hi == 0;
  lo = lo == 0 && zeroFactor ? lo : Down(lo, BasicUlps);
  hi = hi == 0 && zeroFactor ? hi : Up(hi, BasicUlps);
  return Checked({lo, hi}, s);
}

inline TRange Div(TRange a, TRange b, TNotes& s) {
  // A divisor that may be 0: a division by zero, 0/0, or a pole.
  if (Contains(b, 0)) {
    if (b.Lo == 0 && b.Hi == 0) s.Fail();
    s.Note(b, true, true, true);
    return {-Infinity, Infinity};
  }
  s.Note(b, false, false, false);
  if (s.Tight && IsFinite(a.Lo) && IsFinite(a.Hi) && IsFinite(b.Lo) && IsFinite(b.Hi)) return Checked(TightQuotient(a, b), s);
  const long double q0 = a.Lo / b.Lo, q1 = a.Lo / b.Hi, q2 = a.Hi / b.Lo, q3 = a.Hi / b.Hi;
  if (IsNan(q0) || IsNan(q1) || IsNan(q2) || IsNan(q3)) return Checked({q0 + q1 + q2 + q3, 0}, s);
  const long double lo = std::min(std::min(q0, q1), std::min(q2, q3)), hi = std::max(std::max(q0, q1), std::max(q2, q3));
  const bool zeroDividend = a.Lo == 0 || a.Hi == 0;
  return Checked({lo == 0 && zeroDividend ? lo : Down(lo, BasicUlps), hi == 0 && zeroDividend ? hi : Up(hi, BasicUlps)}, s);
}

// sin (cosine false) or cos (cosine true); beyond 2^63 the evaluator gives 0.
TRange SinCos(TRange a, bool cosine, TNotes& s);
// tan, whose poles make the range rough.
TRange Tan(TRange a, TNotes& s);
TRange Abs(TRange a, TNotes& s);
TRange Sign(TRange a, TNotes& s);
TRange Heaviside(TRange a, TNotes& s);
TRange Sqrt(TRange a, TNotes& s);
TRange Ln(TRange a, TNotes& s);
// e^a; with s.ExactOnly the exact value alone, within a few units (ExactExp).
TRange Exp(TRange a, TNotes& s);
// The exact e^t for one t within a few units, false where the reduction cannot be done
// exactly (|t| < 1, beyond the normal range): a few units of e^t, where the evaluator's
// e^t = 2^(t log2 e) may lie |t| units off.
bool ExactExp(long double t, TRange& range);
// The exact sinh over a range within [-2^-10; 2^-10], from its series: the evaluator's
// (e^a - e^-a) / 2 loses the digits of a small a to the cancellation, the exact value alone
// (TNotes::ExactOnly) has them.
inline constexpr long double SmallSinhBelow = 0x1p-10L;
TRange SmallSinh(TRange a, TNotes& s);
// The angle of (x, y), y first; for x >= 0 or y >= 0 (arcsin's and arccos's cases).
TRange ArcTan2(TRange y, TRange x);
TRange Square(TRange a, TNotes& s);
// sqrt(1 - a*a), the leg of arcsin and arccos.
TRange Leg(TRange a, TNotes& s);
// b^n for n >= 2 as the evaluator multiplies it out.
TRange PowInt(TRange b, std::int64_t n, TNotes& s);

} // namespace Interval
