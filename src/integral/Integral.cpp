#include "integral/Integral.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "integral/BoundedSum.h"
#include "integral/GaussCell.h"
#include "integral/IntegralPieces.h"
#include "integral/IntegralTerm.h"
#include "integral/RoughEnd.h"

namespace {

// One unit in the last place of a value v is at most |v| * Epsilon.
constexpr long double Epsilon = 0x1p-63L;
// A piece is halved into cells until the proven error of each is below this part of the
// integral of |f| (its share of it), or the cell is 2^-50 of the piece.
constexpr long double CellTolerance = 0x1p-58L;
constexpr int CellHalvings = 50;
// Cells at an end narrower than 2^-16 of the piece which the enclosure cannot vouch for (next
// to a rough end, or where the term varies over too many scales, as 1/x near 10^-300) are
// left to tanh-sinh.
constexpr int EndHalvings = 16;
// Cells of one computation.
constexpr int MaxCells = 2000;
// Points where a quadrature met an undefined term and split its piece there.
constexpr int MaxSplits = 32;
// Evaluations, enclosures and Taylor enclosures of one computation.
constexpr std::int64_t Budget = 4'000'000;

enum class TPieceKind { Value, Divergent, Undefined, Undetermined };

// The integral over a piece or a part of it, its area, and what it learnt on the way.
struct TPiece {
  TPieceKind Kind = TPieceKind::Value;
  TBoundedSum Value, Area;  // sums of the cells, with their bounds as radii
  long double L1 = 0;
  TSigns Signs;

  void Add(long double value, long double bound, long double areaBound, long double l1) {
    Value += TBoundedSum(value, bound);
    Area += TBoundedSum(std::fabs(value), areaBound);
    L1 += l1;
  }
};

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
// for the term, the proven Gauss-Legendre rule; at an end a last tiny cell where it cannot
// goes to tanh-sinh. cells counts the cells of the computation.
// Throws EUndefinedAt.
TPiece IntegratePiece(TTermPoints& points, TBreak left, TBreak right, bool withArea, int& cells) {
  TPiece piece;
  const long double length = right.X - left.X;
  const long double middle = left.X + length / 2;
  long double value;
  if (!points.Value(middle, value)) {
    // Undefined on the piece or on a half of it (the enclosure of the whole may see a point
    // where the term is defined), or at an isolated point the splitting did not find.
    if (points.Enclose(left.X, right.X).MustFail || points.Enclose(left.X, middle).MustFail ||
        points.Enclose(middle, right.X).MustFail)
      piece.Kind = TPieceKind::Undefined;
    else throw EUndefinedAt{middle};
    return piece;
  }
  // The size of the integral, for the cells' share of the tolerance.
  long double scale = 0;
  for (int i = 1; i < 16; ++i)
    if (points.Value(left.X + length * i / 16, value)) {
      scale += std::fabs(value) * length / 15;
      // A value of either sign is a witness; the cells alone miss a sign where every cell
      // touches a zero of the term, whose enclosure then straddles 0 (sin(x) on [-1; 2]).
      if (value > 0) piece.Signs.Positive = true;
      if (value < 0) piece.Signs.Negative = true;
    }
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
    // A cell that cannot be halved any further is taken as it is.
    const long double half = cell.Lo + width / 2;
    const bool halvable = cell.Lo < half && half < cell.Hi && width > smallest && cells < MaxCells;
    TGaussCell gauss;
    if (e.Smooth() && GaussCell(points, cell.Lo, cell.Hi, gauss)) {
      const long double sum = gauss.Integral.Lo + (gauss.Integral.Hi - gauss.Integral.Lo) / 2;
      const long double truncation = std::max(-gauss.Truncation.Lo, gauss.Truncation.Hi);
      const long double target = CellTolerance * (std::fabs(sum) + scale * width / length);
      const long double other = withArea ? OtherSign(points, cell.Lo, cell.Hi, e.Values, gauss.Slope) : 0;
      if ((truncation <= target && other <= target) || !halvable) {
        const long double bound = std::max(gauss.Integral.Hi - sum, sum - gauss.Integral.Lo) + std::fabs(sum) * Epsilon;
        piece.Add(sum, bound, bound + 2 * other, gauss.L1);
        if (e.Values.Lo >= 0 && sum > 0) piece.Signs.Positive = true;
        if (e.Values.Hi <= 0 && sum < 0) piece.Signs.Negative = true;
        continue;
      }
    } else if ((width <= endWidth || !halvable) && (cell.Lo == left.X || cell.Hi == right.X)) {
      const TNearEnd near =
          IntegrateNearEnd(points, {cell.Lo, cell.Lo == left.X && left.Rough}, {cell.Hi, cell.Hi == right.X && right.Rough});
      if (near.Outcome != TNearEndOutcome::Value) {
        piece.Kind = near.Outcome == TNearEndOutcome::Divergent ? TPieceKind::Divergent : TPieceKind::Undetermined;
        break;
      }
      piece.Add(near.Value, near.Bound, near.AreaBound, near.L1);
      piece.Signs.Positive |= near.Signs.Positive;
      piece.Signs.Negative |= near.Signs.Negative;
      continue;
    } else if (!halvable) {
      piece.Kind = TPieceKind::Undetermined;
      break;
    }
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
  TBoundedSum Sum;

  void Add(const TBoundedSum& piece) { Sum += piece; }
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
