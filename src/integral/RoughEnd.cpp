#include "integral/RoughEnd.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <boost/math/quadrature/gauss.hpp>

#include "integral/BoundedSum.h"
#include "integral/EndModel.h"
#include "integral/GaussCell.h"
#include "integral/IntegralTerm.h"
#include "platform/ExtendedErrorFree.h"

namespace {

using namespace Interval;
using TRule = boost::math::quadrature::gauss<long double, 7>;

// One unit in the last place of a value v is at most |v| * Epsilon.
constexpr long double Epsilon = 0x1p-63L;
// The part next to the end, the core, is taken once its integral is known to this part of
// the piece's integral of |f|; a cell of the mesh towards it once its error is below
// CellShare of that plus CellPart of its own value.
constexpr long double CoreShare = 0x1p-64L;
constexpr long double CorePart = 0x1p-58L;
constexpr long double CellShare = 0x1p-68L;
constexpr long double CellPart = 0x1p-62L;
// The mesh halves the distance to the end level by level, each level into cells as its
// error asks; these end the descent (the core is then taken with the bound it has).
constexpr int MaxLevels = 160;
constexpr int MaxEndCells = 1200;
constexpr int LevelCells = 4;
// Near a singular end: the growth of |f| towards the end is measured over the ladder points
// closest to it; an exponent this close to 1 or above, with one sign, is divergence.
constexpr int NearPoints = 8;
constexpr long double DivergentGrowth = 1 - 1e-9L;
// A cell is taken in the distance to a point beside it where the model there is this much
// narrower than the enclosure at the cell's middle.
constexpr long double NarrowerModel = 1.0L / 16;

// One end of a piece and the room next to it: x = End + t (Left) or End - t, t in [0; Width].
struct TSide {
  long double End = 0;
  bool Left = true;
  long double Width = 0;
};

// What the mesh towards an end has added up.
struct TEndSum {
  TBoundedSum Sum;
  // For the area: the parts of one sign each, and a bound of |f| over the parts of both.
  long double Positive = 0, Negative = 0, Straddling = 0;
  long double L1 = 0;
  TSigns Signs;

  // A part's integral, the rule's value for |f| there (l1, the size of the integral for the
  // demand) and a proven bound of the integral of |f| (for the area's other sign).
  void Add(TRange integral, long double l1, long double absolute, TRange values) {
    const long double middle = integral.Lo + (integral.Hi - integral.Lo) / 2;
    const long double radius = std::max(integral.Hi - middle, middle - integral.Lo);
    Sum += TBoundedSum(middle, radius + std::fabs(middle) * Epsilon);
    L1 += l1;
    // Of one sign where the values touch 0 as well (ln x up to x = 1); a sign is shown where
    // the values or the integral prove it.
    if (values.Lo >= 0) {
      Signs.Positive |= values.Lo > 0 || integral.Lo > 0;
      Positive += std::max(integral.Hi, 0.0L);
    } else if (values.Hi <= 0) {
      Signs.Negative |= values.Hi < 0 || integral.Hi < 0;
      Negative += std::max(-integral.Lo, 0.0L);
    } else {
      Straddling += absolute;
    }
  }
  long double Value() const { return Sum.Value + Sum.Carry; }
  // The area exceeds |Value| by twice what has the other sign than the whole.
  long double OtherSign() const { return (std::min(Positive, Negative) + Straddling) * (1 + 4 * Epsilon); }
};

// The seven-point Gauss-Legendre rule over [t1; t2] of the distance to the end: the values
// from the end's model at each node (an interval of t, exact however close to the end), the
// rule's error from the Taylor coefficients of f over the x of the cell; its 14th derivative
// in t is that in x, the order being even. False where the term is not smooth on the cell
// or has no model there.
bool EndCell(TTermPoints& points, const TSide& side, long double t1, long double t2, std::vector<TEndModel>& stack,
             TRange& integral, long double& truncation, long double& l1, long double& absolute, TRange& values) {
  TNotes s;
  const TRange x = side.Left ? Add({side.End, side.End}, {t1, t2}, s) : Sub({side.End, side.End}, {t1, t2}, s);
  TTaylorSeries series;
  if (!points.Taylor(x.Lo, x.Hi, series)) return false;
  const TIntegralTerm& term = points.Term();
  // The values over the whole cell tell whether it keeps one sign, for the area.
  const TEndModel whole = ModelNearEnd(term, {side.End, side.Left, t1, t2}, stack);
  values = whole.Valid ? ModelValues(whole, t1, t2) : TRange{-Infinity, Infinity};
  const TRange center = Mul(Add({t1, t1}, {t2, t2}, s), {0.5L, 0.5L}, s);
  const TRange half = Mul(Sub({t2, t2}, {t1, t1}, s), {0.5L, 0.5L}, s);
  TRange sum{0, 0};
  long double magnitudes = 0;
  const auto& abscissas = TRule::abscissa();
  const auto& weights = TRule::weights();
  for (std::size_t i = 0; i < abscissas.size(); ++i) {
    const TRange weight = GaussRuleConstant(weights[i]);
    for (int sign = abscissas[i] == 0 ? 1 : -1; sign <= 1; sign += 2) {
      const TRange node = Add(center, Mul(half, GaussRuleConstant(sign * abscissas[i]), s), s);
      const long double lo = std::max(node.Lo, t1), hi = std::min(node.Hi, t2);
      const TEndModel model = ModelNearEnd(term, {side.End, side.Left, lo, hi}, stack);
      if (!model.Valid) return false;
      const TRange value = ModelValues(model, lo, hi);
      sum = Add(sum, Mul(weight, value, s), s);
      magnitudes += weights[i] * std::max(std::fabs(value.Lo), std::fabs(value.Hi));
    }
  }
  const TRange error = GaussRuleError(Mul(half, {2, 2}, s), series, s);
  truncation = std::max(-error.Lo, error.Hi);
  integral = Add(Mul(half, sum, s), error, s);
  l1 = Up(magnitudes * half.Hi, 16);
  absolute = Up((t2 - t1) * std::max(-values.Lo, values.Hi), 2);
  return !s.MayFail && !s.MustFail && IsFinite(integral.Lo) && IsFinite(integral.Hi);
}

// The cells of one level [t1; t2], halved until each has its error; false where a cell has
// no proven rule.
bool EndLevel(TTermPoints& points, const TSide& side, long double t1, long double t2, long double scale,
              std::vector<TEndModel>& stack, int& cells, TEndSum& sum) {
  struct TCell {
    long double T1, T2;
  };
  std::vector<TCell> open{{t1, t2}};
  bool graded = false;
  while (!open.empty()) {
    const TCell cell = open.back();
    open.pop_back();
    TRange integral, values;
    long double truncation, l1, absolute;
    const long double middle = cell.T1 + (cell.T2 - cell.T1) / 2;
    const bool halvable = cells < MaxEndCells && cell.T1 < middle && middle < cell.T2;
    if (!EndCell(points, side, cell.T1, cell.T2, stack, integral, truncation, l1, absolute, values)) {
      // A cell too wide for the enclosures of its term: its halves may do.
      if (!halvable || cell.T2 - cell.T1 < (t2 - t1) / 64) return false;
      ++cells;
      open.push_back({middle, cell.T2});
      open.push_back({cell.T1, middle});
      continue;
    }
    const long double target = CellShare * scale + CellPart * std::max(std::fabs(integral.Lo), std::fabs(integral.Hi));
    // Only the rule's error narrows with the cell; the rounding of the values does not.
    if (truncation > target && halvable && !graded && cell.T1 == t1 && cell.T2 == t2) {
      // Graded at once: four cells of ratio 2^(1/4) each take the rule's error of a power
      // singularity below the target, where halving would try each cell and its halves.
      graded = true;
      long double upper = t2;
      for (int j = LevelCells - 1; j > 0; --j) {
        const long double lower = t1 * std::exp2(static_cast<long double>(j) / LevelCells);
        if (!(t1 < lower && lower < upper)) continue;
        open.push_back({lower, upper});
        upper = lower;
      }
      open.push_back({t1, upper});
      cells += LevelCells;
      continue;
    }
    if (truncation > target && halvable) {
      ++cells;
      // The upper half first onto the stack, so that cells are added from the end outwards.
      open.push_back({middle, cell.T2});
      open.push_back({cell.T1, middle});
      continue;
    }
    sum.Add(integral, l1, absolute, values);
  }
  return true;
}

// The ladder of points towards a rough end, from half the piece down to the last point
// before the end that 80 bits can tell from it or where the term is still defined: where |f|
// grows like d^-g at the distance d from the end with g >= 1 and one sign, the integral
// diverges. A verdict for the ends whose model cannot settle it; never a bound.
bool GrowsTooFast(TTermPoints& points, long double end, long double other) {
  const long double direction = other > end ? 1 : -1;
  const long double half = std::fabs(other - end) / 2;
  struct TRung {
    long double Distance, Value;
  };
  std::vector<TRung> ladder;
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
  const std::size_t n = ladder.size();
  if (n <= NearPoints) return false;
  for (std::size_t i = n - NearPoints; i < n; ++i) {
    const long double magnitude = std::fabs(ladder[i].Value), before = std::fabs(ladder[i - 1].Value);
    if ((ladder[i].Value > 0) != (ladder[i - 1].Value > 0) || magnitude == 0 || before == 0) return false;
    const long double span = std::log(ladder[i - 1].Distance / ladder[i].Distance);
    if (std::log(magnitude / before) / span < DivergentGrowth) return false;
  }
  return true;
}

// The core [0; reach] next to the end from its model: its integral where the model proves
// one, and whether it proves divergence.
struct TCore {
  bool Bounded = false, Divergent = false;
  TRange Integral{0, 0}, Values{0, 0};
  long double Absolute = 0;
  long double Radius() const { return Bounded ? (Integral.Hi - Integral.Lo) / 2 : Infinity; }
};

TCore CoreAt(TTermPoints& points, const TSide& side, long double reach, std::vector<TEndModel>& stack) {
  TCore core;
  const TEndModel model = ModelNearEnd(points.Term(), {side.End, side.Left, 0, reach}, stack);
  if (!model.Valid) return core;
  const TRange c = CoefficientRange(model, 0, reach);
  core.Divergent = model.Power.Hi <= -1 && (c.Lo > 0 || c.Hi < 0);
  core.Bounded = !core.Divergent && ModelIntegral(model, reach, core.Integral, core.Absolute);
  core.Values = ModelValues(model, 0, reach);
  return core;
}

// The integral next to one end: levels of proven cells towards it, each half as far from it
// as the one before, until the model of the rest (the core, [0; t]) bounds its integral
// within the share, or a level and the narrower core would bound it less tightly than the
// core alone (the cells' values lose digits to cancellation next to the end, the core of
// x^-0.9 keeps the rounding of its exponent); a core that grows like t^p, p <= -1, with one
// sign diverges.
TNearEnd IntegrateTowards(TTermPoints& points, const TSide& side, long double scale) {
  TNearEnd result;
  std::vector<TEndModel> stack;
  TEndSum sum;
  int cells = 0;
  long double reach = side.Width;
  TCore core = CoreAt(points, side, reach, stack);
  for (int level = 0;; ++level) {
    if (core.Divergent) {
      result.Outcome = TNearEndOutcome::Divergent;
      return result;
    }
    const long double target = CoreShare * std::max(scale, std::fabs(sum.Value()));
    const long double lower = reach / 2;
    const bool last = level == MaxLevels || cells >= MaxEndCells || !(0 < lower && lower < reach);
    // A core known to a few units of its own last place needs no narrower one.
    const long double precise = CorePart * std::max(-core.Integral.Lo, core.Integral.Hi);
    if (core.Bounded && (core.Radius() <= std::max(target, precise) || last)) break;
    TEndSum descended = sum;
    int descendedCells = cells;
    if (last || !EndLevel(points, side, lower, reach, scale, stack, descendedCells, descended)) {
      if (core.Bounded) break;
      if (GrowsTooFast(points, side.End, side.Left ? side.End + side.Width : side.End - side.Width))
        result.Outcome = TNearEndOutcome::Divergent;
      return result;
    }
    const TCore next = CoreAt(points, side, lower, stack);
    if (core.Bounded && next.Bounded && descended.Sum.Radius - sum.Sum.Radius + next.Radius() >= core.Radius()) break;
    sum = descended;
    cells = descendedCells;
    core = next;
    reach = lower;
  }
  // Of one sign, the core's integral of |f| is its integral's size.
  const long double size = core.Values.Lo > 0 || core.Values.Hi < 0 ? std::max(-core.Integral.Lo, core.Integral.Hi) : core.Absolute;
  sum.Add(core.Integral, size, core.Absolute, core.Values);
  const long double value = sum.Value();
  const long double bound = sum.Sum.Radius + std::fabs(value) * Epsilon;
  if (!IsFinite(value) || !IsFinite(bound)) return result;
  result.Outcome = TNearEndOutcome::Value;
  result.Value = value;
  result.Bound = bound;
  result.AreaBound = bound + 2 * sum.OtherSign();
  result.L1 = sum.L1;
  result.Signs = sum.Signs;
  return result;
}

// The core's target: 2^-64 of the piece, or a few units of the core's own last place.
bool CoreIsTight(const TCore& core, long double scale) {
  const long double precise = CorePart * std::max(-core.Integral.Lo, core.Integral.Hi);
  return core.Bounded && core.Radius() <= std::max(CoreShare * scale, precise);
}

// The declaration for the parts, which are cells near an end themselves.
TNearEnd IntegrateParts(TTermPoints& points, TBreak left, TBreak middle, TBreak right, long double scale);

// [left; middle] and [middle; right] one after the other.
TNearEnd IntegrateParts(TTermPoints& points, TBreak left, TBreak middle, TBreak right, long double scale) {
  const TNearEnd first = IntegrateNearEnd(points, left, middle, scale);
  if (first.Outcome != TNearEndOutcome::Value) return first;
  const TNearEnd second = IntegrateNearEnd(points, middle, right, scale);
  if (second.Outcome != TNearEndOutcome::Value) return second;
  const TBoundedSum sum = TBoundedSum(first.Value, first.Bound) + TBoundedSum(second.Value, second.Bound);
  TNearEnd result = first;
  result.Value = sum.Value + sum.Carry;
  result.Bound = sum.Radius + std::fabs(result.Value) * Epsilon;
  result.AreaBound = first.AreaBound + second.AreaBound + std::fabs(result.Value) * Epsilon;
  result.L1 = first.L1 + second.L1;
  result.Signs.Positive |= second.Signs.Positive;
  result.Signs.Negative |= second.Signs.Negative;
  return result;
}

} // namespace

TNearEnd IntegrateNearEnd(TTermPoints& points, TBreak left, TBreak right, long double scale) {
  TNearEnd result;
  if (!(left.X < right.X) || (!left.Rough && !right.Rough)) return result;
  if (left.Rough && right.Rough) {
    // Both ends to look at: each half from its own end.
    const long double middle = left.X + (right.X - left.X) / 2;
    if (!(left.X < middle && middle < right.X)) return result;
    return IntegrateParts(points, left, {middle, false}, right, scale);
  }
  const TSide side{left.Rough ? left.X : right.X, left.Rough, right.X - left.X};
  // The width must reach the other end exactly, so that the cells tile the piece.
  const long double other = side.Left ? side.End + side.Width : side.End - side.Width;
  if (other != (side.Left ? right.X : left.X)) return result;
  return IntegrateTowards(points, side, scale);
}

bool CoreSettlesEnd(TTermPoints& points, TBreak left, TBreak right, long double scale) {
  if (left.Rough == right.Rough || !(left.X < right.X)) return false;
  const TSide side{left.Rough ? left.X : right.X, left.Rough, right.X - left.X};
  std::vector<TEndModel> stack;
  return CoreIsTight(CoreAt(points, side, side.Width, stack), scale);
}

bool CellFromPoint(TTermPoints& points, long double point, long double lo, long double hi, TRange& integral) {
  const bool left = point <= lo;
  if (!left && !(hi <= point)) return false;
  const long double t1 = left ? lo - point : point - hi, t2 = left ? hi - point : point - lo;
  // The distances must be those of the cell's ends, so that the cells tile the piece.
  if (SumError(left ? lo : point, left ? -point : -hi, t1) != 0 || SumError(left ? hi : point, left ? -point : -lo, t2) != 0 ||
      !(t1 < t2))
    return false;
  // Worth the cell's nodes only where the model at its middle is far narrower than the
  // enclosure there (not for sin(1/x), whose model at 0 is its plain range).
  std::vector<TEndModel> stack;
  const long double middle = t1 + (t2 - t1) / 2;
  const TEndModel probe = ModelNearEnd(points.Term(), {point, left, middle, middle}, stack);
  if (!probe.Valid) return false;
  const TRange modelled = ModelValues(probe, middle, middle);
  const TRange enclosed = points.Enclose(left ? point + middle : point - middle, left ? point + middle : point - middle).Values;
  if (!(modelled.Hi - modelled.Lo < NarrowerModel * (enclosed.Hi - enclosed.Lo))) return false;
  TRange values;
  long double truncation, l1, absolute;
  return EndCell(points, {point, left, t2}, t1, t2, stack, integral, truncation, l1, absolute, values);
}
