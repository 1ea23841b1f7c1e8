#include "integral/IntervalArithmetic.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "expression/ElementaryFunctions.h"

namespace Interval {

namespace {

using Elementary::Two63;

// Adding and taking away 1.5 * 2^63 rounds a number below 2^62 in size to the nearest
// integer, which then stands in the low bits of the sum's significand: std::ceil and a
// conversion to an integer switch the unit's rounding mode, which stalls it each time.
constexpr long double RoundingShift = 0x1.8p63L;

long double Ceiling(long double q) {
  const long double nearest = (q + RoundingShift) - RoundingShift;
  return nearest < q ? nearest + 1 : nearest;
}

// Whether phase + k * period lies in the range for some integer k, or so close to it that
// the rounding of the quotient below cannot tell: a margin of 2^-58 of the arguments' size,
// far more than that error (and up to 2^-18 for the largest ranges taken, 2^40).
bool MeetsPhase(TRange a, long double phase, long double period) {
  const long double margin = (Elementary::Abs(a.Lo) + Elementary::Abs(a.Hi) + 1) * 0x1p-58L;
  const long double k = Ceiling((a.Lo - margin - phase) / period);
  return phase + k * period <= a.Hi + margin;
}

// pi/2 in three parts: the first two of 40 bits each, so that k times either is exact for
// |k| < 2^24, the third rounded to 64 bits; pi/2 less all three is below 2^-145.
constexpr long double HalfPi1 = 0xc90fdaa221000000p-63L;
constexpr long double HalfPi2 = 0xd18469898c000000p-104L;
constexpr long double HalfPi3 = 0xc51701b839a25205p-144L;
constexpr long double HalfPiTail = 0x1p-145L;
constexpr long double TwoOverPi = 0.636619772367581343075535053490057448L;
// Arguments reduced here: k stays below 2^23.
constexpr long double ReducedBelow = 0x1p23L;

// sin a or cos a as the library has it after a reduction by k pi/2 in three steps (Cody and
// Waite), with slack bounding how far the reduced argument lies from the exact a - k pi/2.
// glibc reduces every argument beyond pi/4 with many digits of 2/pi, which costs more than
// the function itself; the library's value at the reduced argument is as close to the
// exact one, and the slack covers the rest (docs/exactness.md, the integral's bound).
struct TSine {
  long double Value = 0, Slack = 0;
};

TSine SineOf(long double a, bool cosine) {
  const long double size = Elementary::Abs(a);
  if (size <= Pi / 4 || !(size < ReducedBelow))
    return {cosine ? Elementary::Cos(a) : Elementary::Sin(a), 0};
  const long double shifted = size * TwoOverPi + RoundingShift;
  const long double n = shifted - RoundingShift;
  std::uint64_t k;
  std::memcpy(&k, &shifted, sizeof k);
  // Exact: n has at most 24 bits and HalfPi1 40, and by Sterbenz's lemma size - p1 is
  // exact where p1 / 2 <= size <= 2 p1.
  const long double p1 = n * HalfPi1;
  if (!(p1 / 2 <= size && size <= 2 * p1)) return {cosine ? Elementary::Cos(a) : Elementary::Sin(a), 0};
  const long double t1 = size - p1;
  const long double t2 = t1 - n * HalfPi2;  // n * HalfPi2 exact; the difference rounds
  const long double p3 = n * HalfPi3;
  const long double r = t2 - p3;
  // Three roundings, each within half a unit of its result, and the tail of pi/2 k times.
  // The factor 1 + 2^-60 more than covers the rounding of the slack's own sum.
  const long double slack = (Elementary::Abs(t2) + Elementary::Abs(p3) + Elementary::Abs(r)) * (0x1p-64L + 0x1p-124L) +
                            n * HalfPiTail * 2 + LDBL_TRUE_MIN;
  // sin(r + k pi/2) and cos(r + k pi/2) by the quadrant k mod 4; sin is odd, cos even.
  const int quadrant = static_cast<int>(k & 3);
  const bool useCosine = (quadrant % 2 == 1) != cosine;
  long double value = useCosine ? Elementary::Cos(r) : Elementary::Sin(r);
  const bool negative = cosine ? (quadrant == 1 || quadrant == 2) : (quadrant >= 2) != (a < 0);
  if (negative) value = -value;
  return {value, slack};
}

} // namespace

TRange TightSum(TRange a, TRange b) {
  if (a.Lo == a.Hi && b.Lo == b.Hi) {
    const long double sum = a.Lo + b.Lo;
    return AroundRounded(sum, SumError(a.Lo, b.Lo, sum));
  }
  return {SumDown(a.Lo, b.Lo), SumUp(a.Hi, b.Hi)};
}

// Finite factors.
TRange TightProduct(TRange a, TRange b) {
  if (a.Lo == a.Hi && b.Lo == b.Hi) {
    const long double product = a.Lo * b.Lo;
    if (a.Lo == 0 || b.Lo == 0) return {product, product};
    if (SplitsExactly(a.Lo, b.Lo, product)) return AroundRounded(product, ProductError(a.Lo, b.Lo, product));
  }
  // The factors of the extremes by the signs of the bounds (RoundedProductExtremes); only
  // where both ranges hold 0 inside do two candidates remain.
  if (a.Lo >= 0) {
    if (b.Lo >= 0) return {ProductDown(a.Lo, b.Lo), ProductUp(a.Hi, b.Hi)};
    if (b.Hi <= 0) return {ProductDown(a.Hi, b.Lo), ProductUp(a.Lo, b.Hi)};
    return {ProductDown(a.Hi, b.Lo), ProductUp(a.Hi, b.Hi)};
  }
  if (a.Hi <= 0) {
    if (b.Lo >= 0) return {ProductDown(a.Lo, b.Hi), ProductUp(a.Hi, b.Lo)};
    if (b.Hi <= 0) return {ProductDown(a.Hi, b.Hi), ProductUp(a.Lo, b.Lo)};
    return {ProductDown(a.Lo, b.Hi), ProductUp(a.Lo, b.Lo)};
  }
  if (b.Lo >= 0) return {ProductDown(a.Lo, b.Hi), ProductUp(a.Hi, b.Hi)};
  if (b.Hi <= 0) return {ProductDown(a.Hi, b.Lo), ProductUp(a.Lo, b.Lo)};
  return {std::min(ProductDown(a.Lo, b.Hi), ProductDown(a.Hi, b.Lo)), std::max(ProductUp(a.Lo, b.Lo), ProductUp(a.Hi, b.Hi))};
}

// Finite ranges, a divisor of one sign.
TRange TightQuotient(TRange a, TRange b) {
  if (a.Lo == a.Hi && b.Lo == b.Hi) {
    const long double q = a.Lo / b.Lo;
    if (a.Lo == 0) return {q, q};
    if (SplitsExactly(q, b.Lo, a.Lo)) return AroundRounded(q, QuotientSide(a.Lo, b.Lo, q));
  }
  // The extremes are a's bounds over b's, picked by the signs.
  if (b.Lo > 0) return {QuotientDown(a.Lo, a.Lo >= 0 ? b.Hi : b.Lo), QuotientUp(a.Hi, a.Hi >= 0 ? b.Lo : b.Hi)};
  return {QuotientDown(a.Hi, a.Hi >= 0 ? b.Hi : b.Lo), QuotientUp(a.Lo, a.Lo >= 0 ? b.Lo : b.Hi)};
}

// sin (cosine false) or cos (cosine true) of a range.
TRange SinCos(TRange a, bool cosine, TNotes& s) {
  // Beyond 2^63 the evaluator gives 0: a jump where the range crosses that border.
  if (a.Lo < -Two63 || a.Hi >= Two63) {
    const bool jump = a.Lo < Two63 && a.Hi > -Two63;
    s.Note(a, false, jump, jump);
  }
  if (!(a.Lo >= -0x1p40L && a.Hi <= 0x1p40L) || a.Hi - a.Lo >= 2 * Pi) return {-1, 1};
  const TSine x = SineOf(a.Lo, cosine), y = a.Hi == a.Lo ? x : SineOf(a.Hi, cosine);
  // The library's value v at the reduced argument lies within two units of the exact sine of
  // the reduced argument, which lies within the slack of the exact sine of a (|sin'| <= 1);
  // the evaluator's value within two units of that, so within four units and the slack of v
  // (the units of a value at most the slack away differ by a factor 1 + 2^-60 at most): six
  // units and the slack hold both. One subtraction each, so that the slack cannot round away.
  const long double slack = std::max(x.Slack, y.Slack) + LDBL_TRUE_MIN;
  const long double lo = std::min(x.Value, y.Value), hi = std::max(x.Value, y.Value);
  // The exact value alone needs the library's two units and the slack: three units.
  const long double ulps = s.ExactOnly ? ExactLibraryUlps : LibraryUlps;
  TRange r = {lo - (Elementary::Abs(lo) * (ulps * Unit) + slack), hi + (Elementary::Abs(hi) * (ulps * Unit) + slack)};
  if (MeetsPhase(a, cosine ? 0 : Pi / 2, 2 * Pi)) r.Hi = 1;
  if (MeetsPhase(a, cosine ? Pi : -Pi / 2, 2 * Pi)) r.Lo = -1;
  return {std::max(r.Lo, -1.0L), std::min(r.Hi, 1.0L)};
}

TRange Tan(TRange a, TNotes& s) {
  if (a.Lo >= Two63 || a.Hi <= -Two63) s.Fail();
  if (a.Lo <= -Two63 || a.Hi >= Two63) s.MayFailHere();
  // The sign of the cosine changes at a pole.
  const TRange cosine = SinCos(a, true, s);
  if (a.Hi - a.Lo >= Pi || !(a.Lo > -0x1p40L && a.Hi < 0x1p40L) || MeetsPhase(a, Pi / 2, Pi)) {
    s.Note(cosine, true, true, true);
    return {-Infinity, Infinity};
  }
  s.Note(cosine, false, false, false);
  return Widened(Elementary::Tan(a.Lo), Elementary::Tan(a.Hi), s.ExactOnly ? ExactLibraryUlps : LibraryUlps);
}

// A kink, jump or border that lies on the edge of a range makes it rough as well: two ranges
// that meet there are smooth each, but their union is not. It is no kink inside the range,
// though: on it the term follows one branch.
TRange Abs(TRange a, TNotes& s) {
  const bool kink = a.Lo <= 0 && a.Hi >= 0 && !(a.Lo == 0 && a.Hi == 0);
  s.Note(a, false, kink, a.Lo < 0 && a.Hi > 0);
  if (a.Lo >= 0) return a;
  if (a.Hi <= 0) return Negated(a);
  return {0, std::max(-a.Lo, a.Hi)};
}

TRange Sign(TRange a, TNotes& s) {
  const bool jump = a.Lo <= 0 && a.Hi >= 0 && !(a.Lo == 0 && a.Hi == 0);
  s.Note(a, false, jump, a.Lo < 0 && a.Hi > 0);
  return {a.Lo > 0 ? 1.0L : a.Hi < 0 ? -1.0L : a.Lo < 0 ? -1.0L : 0.0L,
          a.Hi < 0 ? -1.0L : a.Lo > 0 ? 1.0L : a.Hi > 0 ? 1.0L : 0.0L};
}

TRange Heaviside(TRange a, TNotes& s) {
  const bool jump = a.Lo < 0 && a.Hi >= 0;
  s.Note(a, false, jump, a.Lo < 0 && a.Hi > 0);
  return {a.Lo >= 0 ? 1.0L : 0.0L, a.Hi >= 0 ? 1.0L : 0.0L};
}

// The square root rounded down (up): the root rounded to nearest (fsqrt rounds correctly),
// or its neighbour where the exact remainder a - q q says the exact root lies beyond it.
long double RootDown(long double a) {
  const long double q = Elementary::Sqrt(a);
  if (!SplitsExactly(q, q, a)) return Down(q, BasicUlps);
  const long double p = q * q;
  return (a - p) - ProductError(q, q, p) < 0 ? Below(q) : q;
}
long double RootUp(long double a) {
  const long double q = Elementary::Sqrt(a);
  if (!SplitsExactly(q, q, a)) return Up(q, BasicUlps);
  const long double p = q * q;
  return (a - p) - ProductError(q, q, p) > 0 ? Above(q) : q;
}

// The square root, defined from 0 on and with an infinite slope there.
TRange Sqrt(TRange a, TNotes& s) {
  if (a.Hi < 0) s.Fail();
  s.Note(a, a.Lo < 0, a.Lo <= 0, a.Lo <= 0);
  if (!s.Tight) {
    const long double lo = a.Lo <= 0 ? 0.0L : Down(Elementary::Sqrt(a.Lo), BasicUlps);
    const long double hi = a.Hi <= 0 ? 0.0L : Up(Elementary::Sqrt(a.Hi), BasicUlps);
    return {lo, hi};
  }
  if (a.Lo == a.Hi && a.Lo > 0 && IsFinite(a.Lo)) {
    const long double q = Elementary::Sqrt(a.Lo);
    if (SplitsExactly(q, q, a.Lo)) {
      const long double p = q * q;
      return AroundRounded(q, (a.Lo - p) - ProductError(q, q, p));
    }
  }
  const long double lo = a.Lo <= 0 ? 0.0L : RootDown(a.Lo);
  const long double hi = a.Hi <= 0 ? 0.0L : IsFinite(a.Hi) ? RootUp(a.Hi) : a.Hi;
  return {lo, hi};
}

TRange Ln(TRange a, TNotes& s) {
  if (a.Hi <= 0) s.Fail();
  s.Note(a, a.Lo <= 0, a.Lo <= 0, a.Lo <= 0);
  if (a.Lo <= 0) return {-Infinity, a.Hi <= 0 ? -Infinity : Up(Elementary::Ln(a.Hi), UnitUlps)};
  const long double lo = Elementary::Ln(a.Lo), hi = Elementary::Ln(a.Hi);
  // ln 1 = 0 exactly.
  return {lo == 0 ? lo : Down(lo, UnitUlps), hi == 0 ? hi : Up(hi, UnitUlps)};
}

// ln 2 in three parts: the first two of 48 bits each, so that k times either is exact for
// |k| < 2^15, the third rounded to 64 bits; ln 2 less all three is below 2^-167.
constexpr long double Ln2Part1 = 0xb17217f7d1cfp-48L;
constexpr long double Ln2Part2 = 0xf35793c76730p-97L;
constexpr long double Ln2Part3 = 0xfcbdabd03cd0c99dp-166L;
constexpr long double Ln2Tail = 0x1p-167L;
// Arguments reduced here: k = t log2 e stays below 2^15, and 2^k e^r in the normal range.
constexpr long double ExactExpFrom = 1, ExactExpBelow = 11340;

bool ExactExp(long double t, TRange& range) {
  const long double size = Elementary::Abs(t);
  if (!(size >= ExactExpFrom && size < ExactExpBelow)) return false;
  const long double k = Elementary::RoundToIntegral(t * Elementary::Log2E);
  // Exact: k has at most 15 bits and Ln2Part1 48, and by Sterbenz's lemma t - p1 is exact
  // where p1 / 2 <= t <= 2 p1 (for t > 0; the mirror for t < 0).
  const long double p1 = k * Ln2Part1;
  if (!(Elementary::Abs(p1) / 2 <= size && size <= 2 * Elementary::Abs(p1)) || (p1 < 0) != (t < 0)) return false;
  const long double t1 = t - p1;
  const long double t2 = t1 - k * Ln2Part2;  // k * Ln2Part2 exact; the difference rounds
  const long double p3 = k * Ln2Part3;
  const long double r = t2 - p3;
  // Three roundings, each within half a unit of its result, and the tail of ln 2 |k| times:
  // r lies within slack of t - k ln 2 (the factor 1 + 2^-60 covers the slack's own sum).
  const long double slack = (Elementary::Abs(t2) + Elementary::Abs(p3) + Elementary::Abs(r)) * (0x1p-64L + 0x1p-124L) +
                            Elementary::Abs(k) * Ln2Tail * 2 + LDBL_TRUE_MIN;
  // e^r = 2^(r log2 e) with |r| < 0.35: the product's rounding and that of log2 e move the
  // power by below half a unit, the power itself is within two units; e^(r + d) for |d| <=
  // slack is within 2 slack of e^r relatively. Scaling by 2^k is exact in the normal range.
  const long double v = std::scalbn(Elementary::Exp(r), static_cast<int>(k));
  if (!IsFinite(v) || v < LDBL_MIN * 0x1p64L) return false;
  // Six units hold the 2.5 of e^r and the rounding of the widening's sum and subtraction.
  const long double widening = v * (6 * Unit + 2 * slack);
  range = {v - widening, v + widening};
  return true;
}

// e^t = 2^u with u = t * log2 e rounded: u is off by at most |u| 2^-63 (its rounding and
// that of the constant log2 e, each within |u| 2^-64), which 2^u turns into a relative error
// of ln 2 |u| 2^-63, below |u| units of |v| 2^-63; 2^u itself is within two units. The
// exact value alone is held within a few units by ExactExp.
TRange Exp(TRange a, TNotes& s) {
  if (IsNan(a.Lo) || IsNan(a.Hi)) return Checked({a.Lo, a.Hi}, s);
  const long double largest = std::max(Elementary::Abs(a.Lo), Elementary::Abs(a.Hi));
  const long double ulps = IsFinite(largest) ? largest * Elementary::Log2E + 2 * UnitUlps : Infinity;
  // An infinite bound comes from a range that may fail: its finite values lie within.
  const long double lo = a.Lo == -Infinity ? 0.0L : Elementary::Exp(a.Lo);
  const long double hi = a.Hi == Infinity ? Infinity : Elementary::Exp(a.Hi);
  TRange r = {std::max(Down(lo, ulps), 0.0L), Up(hi, ulps)};
  // Both ranges hold the exact value: the narrower edge of the two (for small t the wide one).
  TRange exact;
  if (s.ExactOnly && ExactExp(a.Lo, exact)) r.Lo = std::max(r.Lo, exact.Lo);
  if (s.ExactOnly && ExactExp(a.Hi, exact)) r.Hi = std::min(r.Hi, exact.Hi);
  return Checked(r, s);
}

namespace {

// sinh t = t (1 + t^2/6 + t^4/120 + t^6/5040) + R for |t| <= 2^-10, where the remainder of
// the series (all of whose terms have t's sign) is |R| <= |t|^9/9! cosh t < |t| 2^-98: t times
// the polynomial, whose constants lie between the neighbours of their correctly rounded
// quotients, each bound moved on to its neighbour, a unit of at least |t| 2^-64.
TRange SinhSeries(long double t, TNotes& s) {
  const auto reciprocal = [](long double n) {
    const long double q = 1 / n;
    return TRange{Below(q), Above(q)};
  };
  static const TRange Sixth = reciprocal(6), Of120 = reciprocal(120), Of5040 = reciprocal(5040);
  const TRange square = Square({t, t}, s);
  const TRange inner = Add(Of120, Mul(square, Of5040, s), s);
  const TRange polynomial = Add({1, 1}, Mul(square, Add(Sixth, Mul(square, inner, s), s), s), s);
  const TRange value = Mul({t, t}, polynomial, s);
  return {Below(value.Lo), Above(value.Hi)};
}

} // namespace

// sinh grows: the lower bound's series at a.Lo, the upper one's at a.Hi.
TRange SmallSinh(TRange a, TNotes& s) {
  return {SinhSeries(a.Lo, s).Lo, a.Hi == a.Lo ? SinhSeries(a.Lo, s).Hi : SinhSeries(a.Hi, s).Hi};
}

// The angle of (x, y) over a box with x >= 0 (arcsin's case) or y >= 0 (arccos's case): it
// grows with y where x >= 0 and falls with x where y >= 0, so its extremes lie at corners.
TRange ArcTan2(TRange y, TRange x) {
  long double lo, hi;
  if (x.Lo >= 0) {
    lo = Elementary::ArcTan2(y.Lo, y.Lo >= 0 ? x.Hi : x.Lo);
    hi = Elementary::ArcTan2(y.Hi, y.Hi >= 0 ? x.Lo : x.Hi);
  } else {
    lo = Elementary::ArcTan2(x.Hi >= 0 ? y.Lo : y.Hi, x.Hi);
    hi = Elementary::ArcTan2(x.Lo >= 0 ? y.Hi : y.Lo, x.Lo);
  }
  return Widened(lo, hi, UnitUlps);
}

TRange Square(TRange a, TNotes& s) {
  const long double inner = a.Lo > 0 ? a.Lo : a.Hi < 0 ? -a.Hi : 0.0L;
  const long double outer = std::max(Elementary::Abs(a.Lo), Elementary::Abs(a.Hi));
  if (!s.Tight || !IsFinite(outer))
    return Checked({inner == 0 ? 0.0L : Down(inner * inner, BasicUlps), Up(outer * outer, BasicUlps)}, s);
  return Checked({ProductDown(inner, inner), ProductUp(outer, outer)}, s);
}

// sqrt(1 - a*a), the leg of arcsin and arccos.
TRange Leg(TRange a, TNotes& s) { return Sqrt(Sub({1, 1}, Square(a, s), s), s); }

namespace {

// The evaluator's b^n by n - 1 multiplications from the left, each rounded down (up): for
// b >= 0 rounding is monotone, so the chain rounded down lies below the evaluator's chain
// rounded to nearest and below the exact power alike (and the one rounded up above both).
struct TDownArith {
  static long double Mul(long double a, long double b) { return ProductDown(a, b); }
};
struct TUpArith {
  static long double Mul(long double a, long double b) { return ProductUp(a, b); }
};

TRange MagnitudePower(long double lo, long double hi, std::int64_t n) {
  TDownArith down;
  TUpArith up;
  return {Elementary::PowerIntWith(lo, n, down), Elementary::PowerIntWith(hi, n, up)};
}

} // namespace

// b^n with n >= 2 by n - 1 multiplications, each rounded down or up where the notes ask for
// tight bounds, else widened as a whole (by squares above the evaluator's bound, whose error
// stays below 2n units).
TRange PowInt(TRange b, std::int64_t n, TNotes& s) {
  if (n > (std::int64_t{1} << 40)) {
    s.MayFailHere();
    return {-Infinity, Infinity};
  }
  const bool even = n % 2 == 0;
  if (s.Tight && n <= Elementary::SequentialPowerBound && IsFinite(b.Lo) && IsFinite(b.Hi)) {
    // The odd power is odd, the even one even: the evaluator's chain of a negative base is
    // the chain of its magnitude, negated for odd n (rounding to nearest is symmetric).
    if (b.Lo >= 0) return Checked(MagnitudePower(b.Lo, b.Hi, n), s);
    if (b.Hi <= 0) {
      const TRange m = MagnitudePower(-b.Hi, -b.Lo, n);
      return Checked(even ? m : Negated(m), s);
    }
    if (even) return Checked({0, MagnitudePower(0, std::max(-b.Lo, b.Hi), n).Hi}, s);
    return Checked({-MagnitudePower(0, -b.Lo, n).Hi, MagnitudePower(0, b.Hi, n).Hi}, s);
  }
  // n - 1 roundings to nearest from the left, each within half a unit of the product so far:
  // within (n - 1) / 2 units of |v| 2^-63, and one to spare; by squares above the bound.
  const long double ulps = n <= Elementary::SequentialPowerBound ? static_cast<long double>(n - 1) / 2 + 1
                                                                 : 2.0L * static_cast<long double>(n) + BasicUlps;
  if (even && b.Lo < 0 && b.Hi > 0)
    return Checked({0, Up(Elementary::PowerInt(std::max(-b.Lo, b.Hi), n), ulps)}, s);
  const long double x = Elementary::PowerInt(b.Lo, n), y = Elementary::PowerInt(b.Hi, n);
  const long double lo = std::min(x, y), hi = std::max(x, y);
  return Checked({lo == 0 ? lo : Down(lo, ulps), hi == 0 ? hi : Up(hi, ulps)}, s);
}

} // namespace Interval
