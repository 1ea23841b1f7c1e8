#include "integral/GaussCell.h"

#include <cmath>

#include <boost/math/quadrature/gauss.hpp>

#include "integral/IntegralTerm.h"

namespace {

using namespace Interval;
using TRule = boost::math::quadrature::gauss<long double, 7>;

// A constant of Boost's tables, rounded to 80 bits: the exact value lies within.
TRange Tabled(long double value) { return value == 0 ? TRange{0, 0} : TRange{Down(value, 1), Up(value, 1)}; }

// (7!)^4 / (15 (14!)^2), the factor of the rule's error.
TRange ErrorFactor() {
  TNotes s;
  const TRange factorial7 = {5040, 5040}, factorial14 = {87178291200.0L, 87178291200.0L};
  const TRange top = Mul(Mul(factorial7, factorial7, s), Mul(factorial7, factorial7, s), s);
  return Div(top, Mul({15, 15}, Mul(factorial14, factorial14, s), s), s);
}

// (a + b) / 2 as a range: a point where the sum is exact (its rounding error, found by
// TwoSum, is 0), which it is for most cells of a halved piece; halving is exact above the
// subnormal range.
TRange Halved(long double a, long double b, TNotes& s) {
  const long double sum = a + b;
  const long double back = sum - a;
  const long double error = (a - (sum - back)) + (b - back);
  if (error == 0 && IsFinite(sum) && (sum == 0 || std::fabs(sum) >= 0x1p-16380L)) return {sum / 2, sum / 2};
  return Div(Add({a, a}, {b, b}, s), {2, 2}, s);
}

} // namespace

bool GaussCell(TTermPoints& points, long double lo, long double hi, TGaussCell& cell, long double coarseAbove) {
  TTaylorSeries series;
  if (!points.Taylor(lo, hi, series)) return false;
  TNotes s;
  const TRange center = Halved(lo, hi, s), half = Halved(hi, -lo, s);
  static const TRange Factor = ErrorFactor();
  const TRange width = Mul(half, {2, 2}, s);
  TRange power = width;
  for (int k = 1; k < 15; ++k) power = Mul(power, width, s);
  cell.Truncation = Mul(Mul(Factor, power, s), series[TaylorOrder], s);
  cell.Slope = series[1];
  cell.Coarse = std::max(-cell.Truncation.Lo, cell.Truncation.Hi) > coarseAbove;
  if (cell.Coarse) return !s.MayFail && !s.MustFail;
  TRange sum{0, 0};
  long double magnitudes = 0;
  const auto& abscissas = TRule::abscissa();
  const auto& weights = TRule::weights();
  for (std::size_t i = 0; i < abscissas.size(); ++i) {
    const TRange weight = Tabled(weights[i]);
    for (int side = abscissas[i] == 0 ? 1 : -1; side <= 1; side += 2) {
      const TRange node = Add(center, Mul(half, Tabled(side * abscissas[i]), s), s);
      const TEnclosure value = points.Enclose(node.Lo, node.Hi);
      if (value.MayFail) return false;
      long double computed;
      const long double x = node.Lo + (node.Hi - node.Lo) / 2;
      if (!points.Value(x, computed) || !Contains(value.Values, computed)) return false;
      sum = Add(sum, Mul(weight, value.Values, s), s);
      magnitudes += weights[i] * std::fabs(computed);
    }
  }
  cell.Integral = Add(Mul(half, sum, s), cell.Truncation, s);
  cell.L1 = magnitudes * (hi - lo) / 2;
  return !s.MayFail && !s.MustFail;
}
