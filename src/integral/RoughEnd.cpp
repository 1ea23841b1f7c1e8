#include "integral/RoughEnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/math/quadrature/tanh_sinh.hpp>

#include "integral/BoundedSum.h"
#include "integral/IntegralTerm.h"

namespace {

// One unit in the last place of a value v is at most |v| * Epsilon.
constexpr long double Epsilon = 0x1p-63L;
// The rule stops when its error estimate falls below this part of the integral of |f|.
constexpr long double Tolerance = 0x1p-56L;
// Levels of the tanh-sinh rule: up to about 1150 points. Boost holds the abscissas of rows 0
// to 7 for long double as tables; no further row is ever computed, so that the rule is only
// read, by any number of threads.
constexpr std::size_t TanhSinhLevels = 8;
// Near a singular end: the growth of |f| towards the end is measured over the ladder points
// closest to it; an exponent this close to 1 or above, with one sign, is divergence.
constexpr int NearPoints = 8;
constexpr long double DivergentGrowth = 1 - 1e-9L;
// The growth exponent is taken this much larger before the part below the ladder is bounded.
constexpr long double GrowthMargin = 0.05L;

bool IsFinite(long double v) { return __builtin_isfinite(v); }

using TPolicy = boost::math::policies::policy<boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
                                              boost::math::policies::domain_error<boost::math::policies::ignore_error>>;

// One rule for all computations (its integrate is not declared const, but only reads).
boost::math::quadrature::tanh_sinh<long double, TPolicy>& TanhSinhRule() {
  static boost::math::quadrature::tanh_sinh<long double, TPolicy> rule(TanhSinhLevels);
  return rule;
}

// One quadrature of one interval.
struct TQuadrature {
  long double Value = 0;
  long double Error = 0;   // the rule's estimate of its own error
  long double L1 = 0;      // its value for |f|
  long double Radius = 0;  // bound of the rounding errors
};

// The value at one point of a quadrature, with the rounding error of the term's value when
// signs are asked for as well; only a value farther from 0 than its error has a sign.
TBoundedSum PointValue(TTermPoints& points, long double x, TSigns* signs) {
  long double value;
  if (!points.Value(x, value)) throw EUndefinedAt{x};
  if (!signs) return TBoundedSum(value, 0);
  long double error = points.Error(x, value);
  // An enclosure without finite bounds, at a point whose neighbours overflow: take the value
  // itself as its error.
  if (!IsFinite(error)) error = std::fabs(value) * (1 + Epsilon);
  if (value > error) signs->Positive = true;
  if (value < -error) signs->Negative = true;
  return TBoundedSum(value, error);
}

// Tanh-sinh over [lo; hi]. Boost's rule on [-1; 1] hands each point with its distance to the
// nearer end, so that points close to an end are placed exactly.
// With signs, the rounding errors of the values are bounded as well.
TQuadrature TanhSinhOver(TTermPoints& points, long double lo, long double hi, TSigns* signs) {
  const long double half = (hi - lo) / 2;
  auto node = [&](long double z, long double distance) {
    // distance is negative for the left half.
    const long double x = z < 0 ? lo + half * -distance : hi - half * distance;
    return PointValue(points, std::clamp(x, lo, hi), signs);
  };
  long double error = 0, l1 = 0;
  std::size_t levels = 0;
  const TBoundedSum sum = TanhSinhRule().integrate(node, Tolerance, &error, &l1, &levels);
  TQuadrature q;
  q.Value = half * (sum.Value + sum.Carry);
  q.Error = half * error;
  q.L1 = half * l1;
  // The sum's errors, its last two roundings, and the rounding of the rule's weights.
  q.Radius = half * sum.Radius + (2 * std::fabs(q.Value) + q.L1) * Epsilon;
  return q;
}

// What lies near a rough end of a piece: the part next to the end that the 80-bit points
// cannot reach or where the term is undefined (the core, whose integral is estimated), and
// whether the term grows too fast towards the end to be integrated.
struct TEnd {
  long double Core = 0;          // the quadrature starts this far from the end
  long double CoreIntegral = 0;  // estimate of the integral over the core, towards the piece
  long double CoreBound = 0;     // bound of that estimate's error
  bool Divergent = false;
  bool Bounded = true;           // false: the core cannot be bounded
};

// A clean end needs no look: the enclosure vouched for the term up to it. At a rough end the
// term is evaluated on a ladder of points towards it, from half the piece down to the last
// point before the end that 80 bits can tell from it or where the term is still defined.
// Where |f| grows like d^-g at the distance d from the end, g >= 1 with one sign means
// divergence. Below 1 the integral over the core [0; c] is c f(c) / (1 - g); it is taken
// with g from the two points nearest the end where f keeps one sign there, and bounded with
// the largest growth of |f|'s running maximum (which oscillation cannot hide) made a little
// larger.
TEnd LookAtEnd(TTermPoints& points, long double end, long double other, bool rough) {
  TEnd result;
  if (!rough) return result;
  const long double direction = other > end ? 1 : -1;
  const long double half = std::fabs(other - end) / 2;
  struct TRung {
    long double Distance, Value;
  };
  std::vector<TRung> ladder;  // the defined points from the far end of the ladder on
  // Halving steps first, then longer ones (a point at 0 reaches 2^-16445), and single steps
  // again before the last point.
  for (int j = 1, step = 1; j <= 16500; j += step) {
    const long double x = end + direction * std::ldexp(half, -j);
    const long double distance = std::fabs(x - end);
    if (distance == 0 && step > 1) {
      j -= step;
      step = 1;
      continue;
    }
    if (distance == 0) break;
    if (!ladder.empty() && distance >= ladder.back().Distance) continue;
    long double value;
    if (!points.Value(x, value)) break;
    ladder.push_back({distance, value});
    step = j < 40 ? 1 : std::max(step, j / 8);
  }
  if (ladder.empty()) {
    result.Bounded = false;
    return result;
  }
  const std::size_t n = ladder.size();
  const TRung& last = ladder.back();
  result.Core = last.Distance;
  const std::size_t first = n > NearPoints ? n - NearPoints - 1 : 0;
  long double growth = 0, largest = 0, envelope = 0;
  bool oneSign = true, divergent = n > NearPoints;
  for (std::size_t i = 0; i < n; ++i) {
    const long double magnitude = std::fabs(ladder[i].Value);
    const long double previous = envelope;
    envelope = std::max(envelope, magnitude);
    if (i <= first) continue;
    const long double span = std::log(ladder[i - 1].Distance / ladder[i].Distance);
    if (previous > 0) growth = std::max(growth, std::log(envelope / previous) / span);
    largest = std::max(largest, magnitude);
    const long double before = std::fabs(ladder[i - 1].Value);
    if ((ladder[i].Value > 0) != (ladder[i - 1].Value > 0) || magnitude == 0 || before == 0) oneSign = false;
    else if (std::log(magnitude / before) / span < DivergentGrowth) divergent = false;
  }
  result.Divergent = oneSign && divergent;
  const long double worst = growth + GrowthMargin;
  if (worst >= 1 - GrowthMargin) {
    result.Bounded = false;
    return result;
  }
  long double local = 0;
  if (n >= 2 && oneSign && last.Value != 0 && ladder[n - 2].Value != 0)
    local = std::log(std::fabs(last.Value / ladder[n - 2].Value)) / std::log(ladder[n - 2].Distance / last.Distance);
  if (oneSign && local < worst) {
    result.CoreIntegral = result.Core * last.Value / (1 - local);
    result.CoreBound = result.Core * std::fabs(last.Value) * (1 / (1 - worst) - 1 / (1 - local));
  } else {
    result.CoreBound = result.Core * largest * (1 / (1 - worst) + 1);
  }
  return result;
}

} // namespace

// Tanh-sinh with the rounding errors, checked by tanh-sinh over the two halves; the bound is
// the larger of the first rule's estimate and their difference plus the second rule's
// estimate, and the rounding and core bounds on top.
TNearEnd IntegrateNearEnd(TTermPoints& points, TBreak left, TBreak right) {
  TNearEnd result;
  const TEnd leftEnd = LookAtEnd(points, left.X, right.X, left.Rough);
  const TEnd rightEnd = LookAtEnd(points, right.X, left.X, right.Rough);
  if (leftEnd.Divergent || rightEnd.Divergent) {
    result.Outcome = TNearEndOutcome::Divergent;
    return result;
  }
  const long double lo = left.X + leftEnd.Core, hi = right.X - rightEnd.Core;
  if (!leftEnd.Bounded || !rightEnd.Bounded || !(lo < hi)) return result;
  const TQuadrature first = TanhSinhOver(points, lo, hi, &result.Signs);
  const long double half = lo + (hi - lo) / 2;
  const TQuadrature a = TanhSinhOver(points, lo, half, nullptr);
  const TQuadrature b = TanhSinhOver(points, half, hi, nullptr);
  const long double value = first.Value + leftEnd.CoreIntegral + rightEnd.CoreIntegral;
  const long double bound = std::max(first.Error, std::fabs(first.Value - (a.Value + b.Value)) + a.Error + b.Error) +
                            first.Radius + leftEnd.CoreBound + rightEnd.CoreBound + std::fabs(value) * Epsilon;
  // The rule's integral of |f| exceeds |integral| by what parts of the other sign take away.
  const long double areaBound = bound + std::max(0.0L, first.L1 - std::fabs(first.Value));
  if (!IsFinite(value) || !IsFinite(bound)) return result;
  result.Outcome = TNearEndOutcome::Value;
  result.Value = value;
  result.Bound = bound;
  result.AreaBound = areaBound;
  result.L1 = first.L1 + leftEnd.CoreBound + rightEnd.CoreBound;
  return result;
}

