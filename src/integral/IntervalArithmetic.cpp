#include "integral/IntervalArithmetic.h"

#include "expression/ElementaryFunctions.h"

namespace Interval {

namespace {

using Elementary::Two63;

// Whether phase + k * period lies in the range for some integer k, or so close to it that
// the rounding of the quotient below cannot tell: a margin of 2^-58 of the arguments' size,
// far more than that error (and up to 2^-18 for the largest ranges taken, 2^40).
bool MeetsPhase(TRange a, long double phase, long double period) {
  const long double margin = (Elementary::Abs(a.Lo) + Elementary::Abs(a.Hi) + 1) * 0x1p-58L;
  const long double k = std::ceil((a.Lo - margin - phase) / period);
  return phase + k * period <= a.Hi + margin;
}

} // namespace

// sin (cosine false) or cos (cosine true) of a range.
TRange SinCos(TRange a, bool cosine, TNotes& s) {
  // Beyond 2^63 the evaluator gives 0: a jump where the range crosses that border.
  if (a.Lo < -Two63 || a.Hi >= Two63) {
    const bool jump = a.Lo < Two63 && a.Hi > -Two63;
    s.Note(a, false, jump, jump);
  }
  if (!(a.Lo >= -0x1p40L && a.Hi <= 0x1p40L) || a.Hi - a.Lo >= 2 * Pi) return {-1, 1};
  const long double x = cosine ? Elementary::Cos(a.Lo) : Elementary::Sin(a.Lo), y = cosine ? Elementary::Cos(a.Hi) : Elementary::Sin(a.Hi);
  TRange r = Widened(std::min(x, y), std::max(x, y), LibraryUlps);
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
  return Widened(Elementary::Tan(a.Lo), Elementary::Tan(a.Hi), LibraryUlps);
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

// The square root, defined from 0 on and with an infinite slope there.
TRange Sqrt(TRange a, TNotes& s) {
  if (a.Hi < 0) s.Fail();
  s.Note(a, a.Lo < 0, a.Lo <= 0, a.Lo <= 0);
  const long double lo = a.Lo <= 0 ? 0.0L : Down(Elementary::Sqrt(a.Lo), BasicUlps);
  const long double hi = a.Hi <= 0 ? 0.0L : Up(Elementary::Sqrt(a.Hi), BasicUlps);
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

// e^t = 2^(t * log2 e): the product's rounding error is up to |t * log2 e| units of the
// exponent, which e^t turns into about as many units of the result.
TRange Exp(TRange a, TNotes& s) {
  if (IsNan(a.Lo) || IsNan(a.Hi)) return Checked({a.Lo, a.Hi}, s);
  const long double largest = std::max(Elementary::Abs(a.Lo), Elementary::Abs(a.Hi));
  const long double ulps = IsFinite(largest) ? 2 * largest * Elementary::Log2E + 2 * UnitUlps : Infinity;
  // An infinite bound comes from a range that may fail: its finite values lie within.
  const long double lo = a.Lo == -Infinity ? 0.0L : Elementary::Exp(a.Lo);
  const long double hi = a.Hi == Infinity ? Infinity : Elementary::Exp(a.Hi);
  return Checked({std::max(Down(lo, ulps), 0.0L), Up(hi, ulps)}, s);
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
  return Checked({inner == 0 ? 0.0L : Down(inner * inner, BasicUlps), Up(outer * outer, BasicUlps)}, s);
}

// sqrt(1 - a*a), the leg of arcsin and arccos.
TRange Leg(TRange a, TNotes& s) { return Sqrt(Sub({1, 1}, Square(a, s), s), s); }

// b^n with n >= 2 by n - 1 rounded multiplications (or by squares above the evaluator's
// bound, whose error stays below 2n units as well).
TRange PowInt(TRange b, std::int64_t n, TNotes& s) {
  if (n > (std::int64_t{1} << 40)) {
    s.MayFailHere();
    return {-Infinity, Infinity};
  }
  const long double ulps = 2.0L * static_cast<long double>(n) + BasicUlps;
  const bool even = n % 2 == 0;
  if (even && b.Lo < 0 && b.Hi > 0)
    return Checked({0, Up(Elementary::PowerInt(std::max(-b.Lo, b.Hi), n), ulps)}, s);
  const long double x = Elementary::PowerInt(b.Lo, n), y = Elementary::PowerInt(b.Hi, n);
  const long double lo = std::min(x, y), hi = std::max(x, y);
  return Checked({lo == 0 ? lo : Down(lo, ulps), hi == 0 ? hi : Up(hi, ulps)}, s);
}


} // namespace Interval
