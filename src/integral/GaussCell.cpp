#include "integral/GaussCell.h"

#include <cfloat>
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

// A node c + h a of the rule as an 80-bit point x and the range of the exact node less x,
// for a cell whose center c and half-width h are points. The product h a is split exactly
// (Dekker, halves of 32 bits) and the sum's rounding error found by TwoSum: the offset is
// known but for the tabled abscissa's unit, far narrower than the two units of x an interval
// node takes. False where the pieces leave the range in which the splitting is exact.
bool PointNode(long double c, long double h, long double abscissa, long double& x, TRange& offset) {
  constexpr long double Split = 0x1p32L + 1;
  const long double product = h * abscissa;
  if (!IsFinite(product) || std::fabs(h) < 0x1p-16000L || std::fabs(h) > 0x1p16000L || std::fabs(abscissa) < 0x1p-16000L)
    return false;
  const auto halves = [](long double v, long double& high, long double& low) {
    const long double t = Split * v;
    high = t - (t - v);
    low = v - high;
  };
  long double hHigh, hLow, aHigh, aLow;
  halves(h, hHigh, hLow);
  halves(abscissa, aHigh, aLow);
  const long double productError = ((hHigh * aHigh - product) + hHigh * aLow + hLow * aHigh) + hLow * aLow;
  x = c + product;
  const long double back = x - c;
  const long double sumError = (c - (x - back)) + (product - back);
  if (!IsFinite(x) || !IsFinite(sumError)) return false;
  // The two errors are exact; their sum's rounding and the abscissa's unit are added with a
  // margin.
  const long double known = sumError + productError;
  const long double spread = (std::fabs(known) + std::fabs(product)) * Unit * (1 + 8 * Unit) + LDBL_TRUE_MIN;
  offset = {known - spread, known + spread};
  return true;
}

} // namespace

bool GaussCell(TTermPoints& points, long double lo, long double hi, TGaussCell& cell) {
  TTaylorSeries series;
  if (!points.Taylor(lo, hi, series)) return false;
  TNotes s;
  const TRange center = Halved(lo, hi, s), half = Halved(hi, -lo, s);
  TRange sum{0, 0};
  long double magnitudes = 0;
  const auto& abscissas = TRule::abscissa();
  const auto& weights = TRule::weights();
  const bool pointCell = center.Lo == center.Hi && half.Lo == half.Hi && IsFinite(series[1].Lo) && IsFinite(series[1].Hi);
  for (std::size_t i = 0; i < abscissas.size(); ++i) {
    const TRange weight = Tabled(weights[i]);
    for (int side = abscissas[i] == 0 ? 1 : -1; side <= 1; side += 2) {
      long double x;
      TRange offset, at, values;
      if (pointCell && PointNode(center.Lo, half.Lo, side * abscissas[i], x, offset)) {
        const TEnclosure value = points.Enclose(x, x);
        if (value.MayFail) return false;
        at = value.Values;
        // f at the exact node is f(x) plus f' times the offset, f' enclosed over the cell.
        values = Add(at, Mul(series[1], offset, s), s);
      } else {
        const TRange node = Add(center, Mul(half, Tabled(side * abscissas[i]), s), s);
        const TEnclosure value = points.Enclose(node.Lo, node.Hi);
        if (value.MayFail) return false;
        x = node.Lo + (node.Hi - node.Lo) / 2;
        at = values = value.Values;
      }
      long double computed;
      if (!points.Value(x, computed) || !Contains(at, computed)) return false;
      sum = Add(sum, Mul(weight, values, s), s);
      magnitudes += weights[i] * std::fabs(computed);
    }
  }
  static const TRange Factor = ErrorFactor();
  const TRange width = Mul(half, {2, 2}, s);
  TRange power = width;
  for (int k = 1; k < 15; ++k) power = Mul(power, width, s);
  cell.Truncation = Mul(Mul(Factor, power, s), series[TaylorOrder], s);
  cell.Integral = Add(Mul(half, sum, s), cell.Truncation, s);
  cell.L1 = magnitudes * (hi - lo) / 2;
  cell.Slope = series[1];
  return !s.MayFail && !s.MustFail;
}
