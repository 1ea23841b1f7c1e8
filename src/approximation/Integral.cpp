#include "approximation/Integral.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <exception>
#include <vector>

#include <boost/math/quadrature/tanh_sinh.hpp>

#include "approximation/GaussCell.h"
#include "approximation/IntegralPieces.h"
#include "approximation/IntegralTerm.h"

namespace {

// One unit in the last place of a value v is at most |v| * Epsilon.
constexpr long double Epsilon = 0x1p-63L;
constexpr long double Infinity = __builtin_infl();
// The quadratures stop when their error estimate falls below this part of the integral of |f|.
constexpr long double Tolerance = 0x1p-56L;
// Levels of the tanh-sinh rule: 8 means up to about 2300 points on a piece.
constexpr std::size_t TanhSinhLevels = 8;
// A piece is halved into cells until the proven error of each is below this part of the
// integral of |f| (its share of it), or the cell is 2^-50 of the piece.
constexpr long double CellTolerance = 0x1p-58L;
constexpr int CellHalvings = 50;
// Cells at a rough end narrower than 2^-16 of the piece, which the enclosure cannot vouch
// for, are left to tanh-sinh.
constexpr int EndHalvings = 16;
// Cells of one computation.
constexpr int MaxCells = 2000;
// Points where a quadrature met an undefined term and split its piece there.
constexpr int MaxSplits = 32;
// Evaluations and enclosures of one computation.
constexpr std::int64_t Budget = 4'000'000;

// Near a singular end: the growth of |f| towards the end is measured over the ladder points
// closest to it; an exponent this close to 1 or above, with one sign, is divergence.
constexpr int NearPoints = 8;
constexpr long double DivergentGrowth = 1 - 1e-9L;
// The growth exponent is taken this much larger before the part below the ladder is bounded.
constexpr long double GrowthMargin = 0.05L;

bool IsFinite(long double v) { return __builtin_isfinite(v); }

// A sum of weighted values as the quadratures form it, with its rounding errors kept: the
// sum of the values, the error-free remainder of every addition (so that the sum of a few
// hundred terms stays exact to the last place), and the bound of every other error, the
// rounding of the products and the errors that the values bring with them.
struct TSum {
  long double Value = 0;
  long double Carry = 0;
  long double Radius = 0;

  TSum() = default;
  TSum(int value) : Value(value) {}
  TSum(long double value, long double radius) : Value(value), Radius(radius) {}
};

TSum operator+(const TSum& a, const TSum& b) {
  TSum s;
  s.Value = a.Value + b.Value;
  // The rounding error of the sum, exactly (Neumaier).
  const long double lost = std::fabs(a.Value) >= std::fabs(b.Value) ? (a.Value - s.Value) + b.Value : (b.Value - s.Value) + a.Value;
  s.Carry = a.Carry + b.Carry + lost;
  s.Radius = a.Radius + b.Radius + std::fabs(s.Carry) * Epsilon;
  return s;
}

TSum operator-(const TSum& a) {
  TSum s = a;
  s.Value = -a.Value;
  s.Carry = -a.Carry;
  return s;
}

TSum operator-(const TSum& a, const TSum& b) { return a + -b; }

TSum& operator+=(TSum& a, const TSum& b) { return a = a + b; }

TSum operator*(const TSum& a, long double w) {
  TSum s;
  s.Value = a.Value * w;
  s.Carry = a.Carry * w;
  s.Radius = a.Radius * std::fabs(w) + (std::fabs(s.Value) + std::fabs(s.Carry)) * Epsilon;
  return s;
}

TSum operator*(long double w, const TSum& a) { return a * w; }

// What the quadratures need of a result type besides the operators: its magnitude.
long double abs(const TSum& a) { return std::fabs(a.Value + a.Carry); }

using TPolicy = boost::math::policies::policy<boost::math::policies::evaluation_error<boost::math::policies::ignore_error>,
                                              boost::math::policies::domain_error<boost::math::policies::ignore_error>>;

// One rule for all computations: its abscissas for long double are tables in Boost, and its
// integrate only reads them (it is not declared const, though).
boost::math::quadrature::tanh_sinh<long double, TPolicy>& TanhSinhRule() {
  static boost::math::quadrature::tanh_sinh<long double, TPolicy> rule(TanhSinhLevels);
  return rule;
}

// A quadrature met a point inside its piece where the term is undefined.
struct EUndefinedAt {
  long double X;
};

// Which signs the term showed at the points of a quadrature.
struct TSigns {
  bool Positive = false;
  bool Negative = false;
};

// One quadrature of one interval.
struct TQuadrature {
  long double Value = 0;
  long double Error = 0;   // the rule's estimate of its own error
  long double L1 = 0;      // its value for |f|
  long double Radius = 0;  // bound of the rounding errors
};

// The value at one point of a quadrature, with the rounding error of the term's value when
// signs are asked for as well; only a value farther from 0 than its error has a sign.
TSum PointValue(TTermPoints& points, long double x, TSigns* signs) {
  long double value;
  if (!points.Value(x, value)) throw EUndefinedAt{x};
  if (!signs) return TSum(value, 0);
  long double error = points.Error(x, value);
  // An enclosure without finite bounds, at a point whose neighbours overflow: take the value
  // itself as its error.
  if (!IsFinite(error)) error = std::fabs(value) * (1 + Epsilon);
  if (value > error) signs->Positive = true;
  if (value < -error) signs->Negative = true;
  return TSum(value, error);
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
  const TSum sum = TanhSinhRule().integrate(node, Tolerance, &error, &l1, &levels);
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

enum class TPieceKind { Value, Divergent, Undefined, Undetermined };

// The integral over a piece or a part of it, its area, and what it learnt on the way.
struct TPiece {
  TPieceKind Kind = TPieceKind::Value;
  TSum Value, Area;  // sums of the cells, with their bounds as radii
  long double L1 = 0;
  TSigns Signs;

  void Add(long double value, long double bound, long double areaBound, long double l1) {
    Value += TSum(value, bound);
    Area += TSum(std::fabs(value), areaBound);
    L1 += l1;
  }
};

// The integral next to a rough end, where the enclosure cannot vouch for the term:
// tanh-sinh with the rounding errors, checked by tanh-sinh over the two halves, the bound the
// larger of the first rule's estimate and their difference plus the second rule's estimate,
// and the rounding and core bounds on top. Only the rough ends are looked at (LookAtEnd).
// Throws EUndefinedAt.
void IntegrateNearEnd(TTermPoints& points, TBreak left, TBreak right, TPiece& piece) {
  const TEnd leftEnd = LookAtEnd(points, left.X, right.X, left.Rough);
  const TEnd rightEnd = LookAtEnd(points, right.X, left.X, right.Rough);
  if (leftEnd.Divergent || rightEnd.Divergent) {
    piece.Kind = TPieceKind::Divergent;
    return;
  }
  const long double lo = left.X + leftEnd.Core, hi = right.X - rightEnd.Core;
  if (!leftEnd.Bounded || !rightEnd.Bounded || !(lo < hi)) {
    piece.Kind = TPieceKind::Undetermined;
    return;
  }
  const TQuadrature first = TanhSinhOver(points, lo, hi, &piece.Signs);
  const long double half = lo + (hi - lo) / 2;
  const TQuadrature a = TanhSinhOver(points, lo, half, nullptr);
  const TQuadrature b = TanhSinhOver(points, half, hi, nullptr);
  const long double value = first.Value + leftEnd.CoreIntegral + rightEnd.CoreIntegral;
  const long double bound = std::max(first.Error, std::fabs(first.Value - (a.Value + b.Value)) + a.Error + b.Error) +
                            first.Radius + leftEnd.CoreBound + rightEnd.CoreBound + std::fabs(value) * Epsilon;
  // The rule's integral of |f| exceeds |integral| by what parts of the other sign take away.
  const long double areaBound = bound + std::max(0.0L, first.L1 - std::fabs(first.Value));
  if (!IsFinite(value) || !IsFinite(bound)) {
    piece.Kind = TPieceKind::Undetermined;
    return;
  }
  piece.Add(value, bound, areaBound, first.L1 + leftEnd.CoreBound + rightEnd.CoreBound);
}

// How much of the integral over [lo; hi] of a smooth term may have the other sign than the
// whole, for its area: nothing where the enclosure keeps one sign. Where it does not, but the
// slope keeps one (at least m in size), the term is monotone and has at most one zero; with
// one sign at one end, the other sign is only possible next to the other end, over at most
// |f(end)| / m, with values up to |f(end)|. Otherwise all of it may.
long double OtherSign(TTermPoints& points, long double lo, long double hi, TRange values, TRange slope) {
  if (values.Lo >= 0 || values.Hi <= 0) return 0;
  const long double all = (hi - lo) * std::max(-values.Lo, values.Hi);
  const long double m = slope.Lo > 0 ? slope.Lo : slope.Hi < 0 ? -slope.Hi : 0.0L;
  if (m == 0) return all;
  const TRange left = points.Enclose(lo, lo).Values, right = points.Enclose(hi, hi).Values;
  const bool leftSigned = left.Lo > 0 || left.Hi < 0, rightSigned = right.Lo > 0 || right.Hi < 0;
  if (leftSigned && rightSigned) return (left.Lo > 0) == (right.Lo > 0) ? 0 : all;
  if (!leftSigned && !rightSigned) return all;
  const TRange near = leftSigned ? right : left;
  const long double size = std::max(-near.Lo, near.Hi);
  return std::min(all, size * size / m * (1 + 8 * Epsilon));
}

// The integral over the piece [left; right], halved into cells: where the enclosure vouches
// for the term (and, for the area, for one sign), the proven Gauss-Legendre rule; at a rough
// end the last tiny cell goes to tanh-sinh. cells counts the cells of the computation.
// Throws EUndefinedAt.
TPiece IntegratePiece(TTermPoints& points, TBreak left, TBreak right, bool withArea, int& cells) {
  TPiece piece;
  const long double length = right.X - left.X;
  const long double middle = left.X + length / 2;
  long double value;
  if (!points.Value(middle, value)) {
    if (points.Enclose(left.X, right.X).MustFail) piece.Kind = TPieceKind::Undefined;
    else throw EUndefinedAt{middle};
    return piece;
  }
  // The size of the integral, for the cells' share of the tolerance.
  long double scale = 0;
  for (int i = 1; i < 16; ++i)
    if (points.Value(left.X + length * i / 16, value)) scale += std::fabs(value) * length / 15;
  const long double endWidth = std::ldexp(length, -EndHalvings), smallest = std::ldexp(length, -CellHalvings);
  struct TCell {
    long double Lo, Hi;
  };
  std::vector<TCell> pending{{left.X, right.X}};
  while (!pending.empty() && piece.Kind == TPieceKind::Value) {
    const TCell cell = pending.back();
    pending.pop_back();
    const long double width = cell.Hi - cell.Lo;
    const TEnclosure e = points.Enclose(cell.Lo, cell.Hi);
    if (e.MustFail) {
      piece.Kind = TPieceKind::Undefined;
      break;
    }
    TGaussCell gauss;
    if (e.Smooth() && GaussCell(points, cell.Lo, cell.Hi, gauss)) {
      const long double sum = gauss.Integral.Lo + (gauss.Integral.Hi - gauss.Integral.Lo) / 2;
      const long double truncation = std::max(-gauss.Truncation.Lo, gauss.Truncation.Hi);
      const long double target = CellTolerance * (std::fabs(sum) + scale * width / length);
      const long double other = withArea ? OtherSign(points, cell.Lo, cell.Hi, e.Values, gauss.Slope) : 0;
      if ((truncation <= target && other <= target) || width <= smallest || cells >= MaxCells) {
        const long double bound = std::max(gauss.Integral.Hi - sum, sum - gauss.Integral.Lo) + std::fabs(sum) * Epsilon;
        piece.Add(sum, bound, bound + 2 * other, gauss.L1);
        if (e.Values.Lo >= 0 && sum > 0) piece.Signs.Positive = true;
        if (e.Values.Hi <= 0 && sum < 0) piece.Signs.Negative = true;
        continue;
      }
    } else if (width <= endWidth && ((cell.Lo == left.X && left.Rough) || (cell.Hi == right.X && right.Rough))) {
      IntegrateNearEnd(points, {cell.Lo, cell.Lo == left.X && left.Rough}, {cell.Hi, cell.Hi == right.X && right.Rough},
                       piece);
      continue;
    } else if (width <= smallest || cells >= MaxCells) {
      piece.Kind = TPieceKind::Undetermined;
      break;
    }
    const long double half = cell.Lo + width / 2;
    ++cells;
    pending.push_back({half, cell.Hi});
    pending.push_back({cell.Lo, half});
  }
  return piece;
}

TIntegralResult Verdict(TIntegralOutcome outcome) {
  TIntegralResult result;
  result.Outcome = outcome;
  return result;
}

// A sum of piece values with the rounding error of each addition kept exactly.
struct TPieceSum {
  TSum Sum;

  void Add(const TSum& piece) { Sum += piece; }
  TIntegralResult Result(long double demand) const {
    const long double value = Sum.Value + Sum.Carry;
    const long double bound = (Sum.Radius + std::fabs(value) * Epsilon) * (1 + 8 * Epsilon);
    // The integral is a number of the program only within the double range.
    if (!(bound <= demand) || !(std::fabs(value) <= DBL_MAX)) return Verdict(TIntegralOutcome::NotDeterminable);
    return {TIntegralOutcome::Value, value, bound};
  }
};

TIntegralReport Integrate(TTermPoints& points, long double lo, long double hi, const TIntegralOptions& options) {
  TIntegralReport report;
  const TPieces pieces = FindPieces(points, lo, hi, options.WithArea);
  if (pieces.Outcome != TPiecesOutcome::Pieces) {
    const TIntegralOutcome outcome = pieces.Outcome == TPiecesOutcome::Undefined ? TIntegralOutcome::DoesNotExist
                                                                                 : TIntegralOutcome::NotDeterminable;
    report.Integral = report.Area = Verdict(outcome);
    return report;
  }
  std::vector<TBreak> breaks = pieces.Breaks;
  TPieceSum integral, area;
  long double l1 = 0;
  TSigns signs;
  bool undetermined = false;
  int splits = 0, cells = 0;
  for (std::size_t i = 0; i + 1 < breaks.size();) {
    TPiece piece;
    try {
      piece = IntegratePiece(points, breaks[i], breaks[i + 1], options.WithArea, cells);
    } catch (const EUndefinedAt& undefined) {
      // A point the splitting did not find: the piece is split there and done again.
      if (splits++ < MaxSplits && breaks[i].X < undefined.X && undefined.X < breaks[i + 1].X) {
        breaks.insert(breaks.begin() + static_cast<std::ptrdiff_t>(i) + 1, TBreak{undefined.X, true});
        continue;
      }
      piece.Kind = TPieceKind::Undetermined;
    }
    if (piece.Kind == TPieceKind::Divergent || piece.Kind == TPieceKind::Undefined) {
      report.Integral = report.Area = Verdict(TIntegralOutcome::DoesNotExist);
      return report;
    }
    if (piece.Kind == TPieceKind::Undetermined) undetermined = true;
    integral.Add(piece.Value);
    area.Add(piece.Area);
    l1 += piece.L1;
    signs.Positive |= piece.Signs.Positive;
    signs.Negative |= piece.Signs.Negative;
    ++i;
  }
  const long double demand = options.RelativeDemand * l1;
  report.Integral = undetermined ? Verdict(TIntegralOutcome::NotDeterminable) : integral.Result(demand);
  if (options.WithArea) {
    report.Area = undetermined ? Verdict(TIntegralOutcome::NotDeterminable) : area.Result(demand);
    report.ChangesSign = signs.Positive && signs.Negative;
  }
  return report;
}

} // namespace

TIntegralReport ComputeIntegral(const TIntegralTerm& term, double a, double b, const TIntegralOptions& options) {
  TIntegralReport report;
  if (!std::isfinite(a) || !std::isfinite(b)) {
    report.Integral = report.Area = Verdict(TIntegralOutcome::NotDeterminable);
    return report;
  }
  if (a == b) {
    report.Integral = report.Area = {TIntegralOutcome::Value, 0, 0};
    return report;
  }
  try {
    TTermPoints points(term, options.Cancel, Budget);
    report = Integrate(points, std::min(a, b), std::max(a, b), options);
    if (a > b) report.Integral.Value = -report.Integral.Value;
  } catch (const EIntegralCancelled&) {
    report = {};
    report.Integral = report.Area = Verdict(TIntegralOutcome::Cancelled);
  } catch (...) {
    // Out of evaluations or out of memory: the computation ends without a result.
    report = {};
    report.Integral = report.Area = Verdict(TIntegralOutcome::NotDeterminable);
  }
  if (!options.WithArea) report.Area = {};
  return report;
}
