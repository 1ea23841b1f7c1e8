#include "integral/GaussCell.h"

#include <cfloat>
#include <cmath>
#include <tuple>
#include <type_traits>

#include <boost/math/quadrature/gauss.hpp>

#include "integral/IntegralTerm.h"
#include "platform/ExtendedErrorFree.h"

namespace {

using namespace Interval;
template <int Points>
using TRule = boost::math::quadrature::gauss<long double, Points>;

// A constant of Boost's tables, rounded to 80 bits: the exact value lies within.
TRange Tabled(long double value) { return value == 0 ? TRange{0, 0} : TRange{Below(value), Above(value)}; }

// n! as a range: a point while the products are exact (14! and 20! are), from 30! on a range.
TRange Factorial(int n, TNotes& s) {
  TRange factorial{1, 1};
  for (int k = 2; k <= n; ++k) {
    const long double product = factorial.Lo * k;
    if (factorial.Lo == factorial.Hi && ProductError(factorial.Lo, k, product) == 0) factorial = {product, product};
    else factorial = Mul(factorial, {static_cast<long double>(k), static_cast<long double>(k)}, s);
  }
  return factorial;
}

// (n!)^4 / ((2n + 1) ((2n)!)^2), the factor of the n-point rule's error.
TRange ErrorFactor(int points) {
  TNotes s;
  const TRange factorial = Factorial(points, s), twice = Factorial(2 * points, s);
  const long double terms = 2 * points + 1;
  const TRange top = Mul(Mul(factorial, factorial, s), Mul(factorial, factorial, s), s);
  return Div(top, Mul({terms, terms}, Mul(twice, twice, s), s), s);
}

// The n-point rule's error term (b - a)^(2n + 1) times the factor times the series'
// coefficient 2n, which holds f^(2n)(t) / (2n)! over the cell.
TRange RuleError(int points, TRange factor, TRange width, const TTaylorSeries& series, TNotes& s) {
  TRange power = width;
  for (int k = 1; k < 2 * points + 1; ++k) power = Mul(power, width, s);
  return Mul(Mul(factor, power, s), series[2 * points], s);
}

long double Magnitude(TRange r) { return std::max(-r.Lo, r.Hi); }

// (a + b) / 2 as a range: a point where the sum is exact (its rounding error, found by
// TwoSum, is 0), which it is for most cells of a halved piece; halving is exact above the
// subnormal range.
TRange Halved(long double a, long double b, TNotes& s) {
  const long double sum = a + b;
  if (SumError(a, b, sum) == 0 && IsFinite(sum) && (sum == 0 || std::fabs(sum) >= 0x1p-16380L)) return {sum / 2, sum / 2};
  return Div(Add({a, a}, {b, b}, s), {2, 2}, s);
}

// A sum of products carried with the errors of its steps, for a value closer than its
// 80-bit rounding; only the value is taken from it, not a bound.
struct TCompensated {
  long double Sum = 0, Carry = 0;
  void AddProduct(long double a, long double b) {
    const long double product = a * b;
    const long double sum = Sum + product;
    Carry += SumError(Sum, product, sum) + ProductError(a, b, product);
    Sum = sum;
  }
  long double Value() const { return Sum + Carry; }
};

// Boost's abscissas of the seven-point rule (its 36-digit decimals rounded to 80 bits) and
// the exact roots of the Legendre polynomial P7 less them, rounded to 80 bits (from mpmath at
// 400 bits, tests/integral/make_abscissa_tails.py): each tail lies within 2^-128 of the
// abscissa of its exact value.
struct TAbscissaTail {
  long double Abscissa, Tail;
};
constexpr TAbscissaTail AbscissaTails[] = {
    {0xcfcaef88cfeb0d84p-65L, -0xc599d52e48efcc83p-130L},
    {0xbdd4fcdf1d0eae8bp-64L, 0x8e7f6dd4cdf33a4fp-135L},
    {0xf2f8bc73e3114ac2p-64L, -0x87ba7c97c9b28c3fp-129L},
};

// The exact abscissa less the tabled one, with found false for an abscissa not in the table
// (then within a unit of the tabled one).
long double TailOf(long double abscissa, bool& found) {
  found = abscissa == 0;
  for (const TAbscissaTail& t : AbscissaTails) {
    if (std::fabs(abscissa) == t.Abscissa) {
      found = true;
      return abscissa < 0 ? -t.Tail : t.Tail;
    }
  }
  return 0;
}

// A node c + h a of the rule on [lo; hi] (c the center, h the half-width) as an 80-bit point
// x and the range of the exact node less x. The center and the half-width are known exactly
// as a rounded half and its error (TwoSum), the product h a is split exactly (Dekker, halves
// of 32 bits) and the node's sum rounded with its error known: the offset is known but for
// the tabled abscissa's unit, far narrower than the two units of x an interval node takes.
// False where the numbers leave the range in which these steps are exact.
bool PointNode(long double lo, long double hi, long double abscissa, long double& x, TRange& offset) {
  constexpr long double Tiny = 0x1p-16000L, Huge = 0x1p16000L;
  const long double sum = lo + hi, difference = hi - lo;
  if (!IsFinite(sum) || !IsFinite(difference) || (sum != 0 && std::fabs(sum) < Tiny) || difference < Tiny ||
      difference > Huge || (abscissa != 0 && std::fabs(abscissa) < Tiny))
    return false;
  // Halving is exact above the subnormal range.
  const long double center = sum / 2, centerError = SumError(lo, hi, sum) / 2;
  const long double half = difference / 2, halfError = SumError(hi, -lo, difference) / 2;
  const long double product = half * abscissa;
  const long double productError = ProductError(half, abscissa, product);
  x = center + product;
  const long double nodeError = SumError(center, product, x);
  const long double tail = halfError * abscissa;
  bool tabled;
  const long double exactTail = half * TailOf(abscissa, tabled);
  if (!IsFinite(x) || !IsFinite(nodeError) || !IsFinite(tail)) return false;
  const long double known = (((nodeError + productError) + centerError) + tail) + exactTail;
  // The rounding of the known part's four sums and two products, the halved errors' last bit
  // where they were subnormal, and what is left of the abscissa: with its exact tail known,
  // h times the tail's 2^-128 and the half's error times the tail, far below 2^-120 of the
  // product; else its unit (of the product and of the tail).
  const long double parts = std::fabs(nodeError) + std::fabs(productError) + std::fabs(centerError) + std::fabs(tail) +
                            std::fabs(exactTail);
  const long double abscissaLeft = tabled ? std::fabs(product) * 0x1p-120L : std::fabs(product) * Unit * (1 + 8 * Unit);
  const long double spread = 4 * parts * Unit * (1 + 8 * Unit) + abscissaLeft + 5 * LDBL_TRUE_MIN;
  offset = {known - spread, known + spread};
  return true;
}

// f' times the offset of the exact node from x, f' enclosed between them rather than over
// the whole cell: e^x at 10000, whose x lies up to a unit of 2^-50 off the exact node, and
// whose slope changes by a factor e over a cell; the cell's shift where that fails.
TRange NarrowShift(TTermPoints& points, long double x, TRange offset, TRange cellShift) {
  TNotes near;
  const TRange between = Add({x, x}, offset, near);
  TRange slope;
  if (near.MayFail || !points.Slope(std::min(x, between.Lo), std::max(x, between.Hi), slope) || !IsFinite(slope.Lo) ||
      !IsFinite(slope.Hi))
    return cellShift;
  const TRange narrow = Mul(slope, offset, near);
  return near.MayFail ? cellShift : narrow;
}

// A node of the rule: its 80-bit point x (or the midpoint of an interval node), the
// enclosure of the term there, and f' times the offset of the exact node from x.
struct TNode {
  long double X = 0;
  TRange Offset, At, Shift;
  bool Point = false;
};

// The sum of the rule's weighted values: in their order for the seven nodes, in pairs for
// more, whose partial sums would otherwise widen the enclosure by a unit each, seven or more
// times the cell's integral where a pairwise sum takes four.
TRange RuleSum(TRange* terms, std::size_t count, TNotes& s) {
  if (count <= 7) {
    TRange sum{0, 0};
    for (std::size_t i = 0; i < count; ++i) sum = Add(sum, terms[i], s);
    return sum;
  }
  while (count > 1) {
    std::size_t sums = 0;
    for (std::size_t i = 0; i + 1 < count; i += 2) terms[sums++] = Add(terms[i], terms[i + 1], s);
    if (count % 2 == 1) terms[sums++] = terms[count - 1];
    count = sums;
  }
  return terms[0];
}

// The rule of Points nodes on the cell, whose Truncation and Slope are set: its enclosure and
// value from the nodes.
template <int Points>
bool RuleOnCell(TTermPoints& points, long double lo, long double hi, const TTaylorSeries& series, TRange center,
                TRange half, TGaussCell& cell, TNotes& s) {
  cell.Points = Points;
  long double magnitudes = 0;
  TCompensated rule;
  const auto& abscissas = TRule<Points>::abscissa();
  const auto& weights = TRule<Points>::weights();
  const bool pointCell = IsFinite(series[1].Lo) && IsFinite(series[1].Hi);
  TNode nodes[2 * std::tuple_size_v<std::decay_t<decltype(abscissas)>>];
  std::size_t count = 0;
  long double spread = 0, widths = 0;  // how much the shifts and the points widen the rule's sum
  for (std::size_t i = 0; i < abscissas.size(); ++i) {
    for (int side = abscissas[i] == 0 ? 1 : -1; side <= 1; side += 2) {
      TNode& node = nodes[count++];
      long double nodeLo, nodeHi;
      if (pointCell && PointNode(lo, hi, side * abscissas[i], node.X, node.Offset)) {
        const TEnclosure value = points.EncloseExact(node.X, node.X);
        if (value.MayFail) return false;
        nodeLo = nodeHi = node.X;
        node.At = value.Values;
        node.Point = true;
        // f at the exact node is f(x) plus f' times the offset, f' enclosed over the cell.
        node.Shift = Mul(series[1], node.Offset, s);
      } else {
        const TRange range = Add(center, Mul(half, Tabled(side * abscissas[i]), s), s);
        const TEnclosure value = points.EncloseExact(range.Lo, range.Hi);
        if (value.MayFail) return false;
        nodeLo = range.Lo;
        nodeHi = range.Hi;
        node.X = range.Lo + (range.Hi - range.Lo) / 2;
        node.At = value.Values;
      }
      // The evaluator's value must lie in the enclosure of its point, a check on both; the
      // exact one may leave it out where the evaluator's e^t drifts by more than the exact
      // e^t's few units, and the enclosure of both values must hold it then.
      long double computed;
      if (!points.Value(node.X, computed)) return false;
      if (!Contains(node.At, computed) && !Contains(points.Enclose(nodeLo, nodeHi).Values, computed)) return false;
      rule.AddProduct(weights[i], node.At.Lo + (node.At.Hi - node.At.Lo) / 2);
      magnitudes += weights[i] * std::fabs(computed);
      spread += weights[i] * (node.Shift.Hi - node.Shift.Lo);
      widths += weights[i] * (node.At.Hi - node.At.Lo);
    }
  }
  // Where the cell-wide slope, not the points' enclosures nor the rule's error, makes the cell
  // loose, each shift is taken with f' between its node and the exact one instead; elsewhere
  // the slopes would cost more than they gain (sin(1/x) near 0). The wide cells of the longer
  // rules, whose f' over the cell is wide, take them already where the shifts widen the sum by
  // half as much as the points.
  const long double truncation = std::max(-cell.Truncation.Lo, cell.Truncation.Hi);
  const long double shiftsAbove = Points == 7 ? 4 * widths : widths / 2;
  const bool narrow = spread > shiftsAbove && spread * half.Hi > std::max(truncation, magnitudes * half.Hi * 0x1p-60L);
  TRange terms[std::size(nodes)];
  count = 0;
  for (std::size_t i = 0; i < abscissas.size(); ++i) {
    const TRange weight = Tabled(weights[i]);
    for (int side = abscissas[i] == 0 ? 1 : -1; side <= 1; side += 2) {
      TNode& node = nodes[count++];
      if (narrow && node.Point && node.Shift.Hi - node.Shift.Lo > (std::fabs(node.At.Lo) + std::fabs(node.At.Hi)) * Unit)
        node.Shift = NarrowShift(points, node.X, node.Offset, node.Shift);
      terms[count - 1] = Mul(weight, Add(node.At, node.Shift, s), s);
    }
  }
  const TRange sum = RuleSum(terms, count, s);
  cell.Integral = Add(Mul(half, sum, s), cell.Truncation, s);
  cell.L1 = magnitudes * (hi - lo) / 2;
  TCompensated value;
  value.AddProduct(rule.Sum, half.Lo + (half.Hi - half.Lo) / 2);
  value.AddProduct(rule.Carry, half.Lo + (half.Hi - half.Lo) / 2);
  value.AddProduct(1, cell.Truncation.Lo + (cell.Truncation.Hi - cell.Truncation.Lo) / 2);
  // Near the top of the 80-bit range the splitting of a product overflows: the midpoint then.
  const long double compensated = value.Value();
  cell.Center = IsFinite(compensated) ? std::clamp(compensated, cell.Integral.Lo, cell.Integral.Hi)
                                      : cell.Integral.Lo + (cell.Integral.Hi - cell.Integral.Lo) / 2;
  return !s.MayFail && !s.MustFail;
}

// The rules of more nodes tried where the seven-point rule's error is too large, with their
// factors: wider cells for a term whose coefficients grow slowly with their order (sin(1/x),
// whose cells then span some ten radians of the argument instead of one).
struct THigherRule {
  int Points;
  bool (*OnCell)(TTermPoints&, long double, long double, const TTaylorSeries&, TRange, TRange, TGaussCell&, TNotes&);
};
constexpr THigherRule HigherRules[] = {{10, RuleOnCell<10>}, {15, RuleOnCell<15>}};
static_assert(2 * 10 == TenPointOrder && 2 * 15 == MaxTaylorOrder);

// Whether the error of the rule of this many points is likely to stay below the limit: the
// coefficients beyond the fourteenth guessed from the growth of the last ones, as a geometric
// series (for sin(w x) the guess lies above the truth, whose coefficients fall with the
// factorial). Only whether the longer series is computed depends on it, never a bound.
bool LikelyWithin(int points, TRange factor, long double width, const TTaylorSeries& series, long double limit) {
  const long double top = Magnitude(series[TaylorOrder]), below = Magnitude(series[TaylorOrder - 1]),
                    further = Magnitude(series[TaylorOrder - 2]);
  long double growth = 0;
  if (below > 0) growth = top / below;
  if (further > 0) growth = std::max(growth, std::sqrt(top / further));
  if (!(growth > 0) || !(top > 0) || !IsFinite(growth) || !(width > 0)) return false;
  const long double logError = std::log2(Magnitude(factor)) + (2 * points + 1) * std::log2(width) + std::log2(top) +
                               (2 * points - TaylorOrder) * std::log2(growth);
  return logError <= std::log2(limit);
}

} // namespace

bool GaussCell(TTermPoints& points, long double lo, long double hi, TGaussCell& cell, long double coarseAbove) {
  TTaylorSeries series;
  if (!points.Taylor(lo, hi, series)) return false;
  TNotes s;
  const TRange center = Halved(lo, hi, s), half = Halved(hi, -lo, s);
  const TRange width = Mul(half, {2, 2}, s);
  cell.Truncation = GaussRuleError(width, series, s);
  cell.Slope = series[1];
  cell.Points = 7;
  cell.Coarse = Magnitude(cell.Truncation) > coarseAbove;
  if (!cell.Coarse) return RuleOnCell<7>(points, lo, hi, series, center, half, cell, s);
  // A rule of more nodes where its error is likely to pass; where it does not, or its cell
  // fails, the cell stays coarse.
  static const TRange Factors[] = {ErrorFactor(HigherRules[0].Points), ErrorFactor(HigherRules[1].Points)};
  for (std::size_t i = 0; i < std::size(HigherRules); ++i) {
    const int higher = HigherRules[i].Points;
    if (!LikelyWithin(higher, Factors[i], width.Hi, series, coarseAbove)) continue;
    TTaylorSeries longer;
    TNotes t = s;
    TGaussCell wide;
    if (!points.Taylor(lo, hi, longer, 2 * higher)) break;
    wide.Truncation = RuleError(higher, Factors[i], width, longer, t);
    wide.Slope = longer[1];
    if (Magnitude(wide.Truncation) > coarseAbove) break;
    if (HigherRules[i].OnCell(points, lo, hi, longer, center, half, wide, t)) cell = wide;
    break;
  }
  return !s.MayFail && !s.MustFail;
}

TRange GaussRuleConstant(long double value) { return Tabled(value); }

TRange GaussRuleError(TRange width, const TTaylorSeries& series, TNotes& s) {
  static const TRange Factor = ErrorFactor(7);
  return RuleError(7, Factor, width, series, s);
}
