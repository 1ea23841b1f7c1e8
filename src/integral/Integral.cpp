#include "integral/Integral.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <cfloat>
#include <cmath>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "integral/BoundedSum.h"
#include "integral/GaussCell.h"
#include "integral/IntegralPieces.h"
#include "integral/IntegralTerm.h"
#include "integral/RoughEnd.h"
#include "integral/TermParity.h"
#include "sums/ParallelHeights.h"

namespace {

// One unit in the last place of a value v is at most |v| * Epsilon.
constexpr long double Epsilon = 0x1p-63L;
// A piece is halved into cells until the proven error of each is below this part of the
// integral of |f| (its share of it), or the cell is 2^-50 of the piece: a few units of the
// value in all, which leaves the rounding of the values to set the bound. In a piece with an
// end where the term is not clean (a pole, a root's end, a border of its domain), where the
// cells crowd towards the end and the bound of the end's rules is the larger anyway, the coarser
// share saves a level of them.
constexpr long double CellTolerance = 0x1p-62L;
constexpr long double RoughPieceTolerance = 0x1p-58L;
// The part of a cell's integral that may have the other sign, for the area, is asked down to
// this share only: near a zero the term touches, a finer one costs many more cells.
constexpr long double OtherSignTolerance = 0x1p-58L;
// Cells narrower than 2^-12 of their piece may narrow their values for that part at the cost
// of two Taylor enclosures.
constexpr int NarrowCellHalvings = 12;
// ... and the form of the second order bounds it where the mean-value form narrows the
// values to this part of their plain enclosure.
constexpr long double NearlyFlat = 0x1p-6L;
constexpr int CellHalvings = 50;
// A cell is looked at in the distance to 0 or to an unclean end of its piece where its bound
// exceeds this share of its integral of |f|, and the point lies within this many of its widths.
constexpr long double LooseCell = 0x1p-56L;
constexpr long double NearPoint = 512;
// A piece is done again with its cells' own measure of the integral of |f| where the samples
// overrated that by more than this factor and its bound exceeds this share of it.
constexpr long double OverratedScale = 4;
constexpr long double LooseShare = 0x1p-60L;
// Cells at an end narrower than 2^-16 of the piece which the enclosure cannot vouch for (next
// to a rough end, or where the term varies over too many scales, as 1/x near 10^-300) are
// integrated in the distance to the end (RoughEnd.h), exact next to a right end as well.
constexpr int EndHalvings = 16;
constexpr long double BreakNearZero = 0x1p-8000L;
// Cells of one computation.
constexpr int MaxCells = 2000;
// Points where a quadrature met an undefined term and split its piece there.
constexpr int MaxSplits = 32;
// Evaluations, enclosures and Taylor enclosures of one computation; the one with the area
// has half of it, so that the integral alone can follow where the area cannot be settled.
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
// slope keeps one (at least m in size), the term is monotone and has at most one zero, within
// |f(end)| / m of each end: with one sign at one end, the other sign is only possible next to
// the other end, over at most |f(end)| / m, with values up to |f(end)|; with opposite signs
// at the ends, the part of either end's sign is bounded so. Otherwise all of it may.
long double SmallestSlope(TRange slope) { return slope.Lo > 0 ? slope.Lo : slope.Hi < 0 ? -slope.Hi : 0.0L; }

// The part of the other sign than the middle half's for a cell whose term rises or falls
// through a hump (a piece between two zeros of sin(1/x)): where the middle half keeps one sign
// and the term is monotone on each outer quarter, its other sign lies next to the cell's ends
// only, as in OtherSign's monotone case, with outer the enclosures of the term at lo and hi.
// Infinity where that cannot be shown.
long double HumpOtherSign(TTermPoints& points, long double lo, long double hi, TRange outerLo, TRange outerHi) {
  const long double q1 = lo + (hi - lo) / 4, q3 = hi - (hi - lo) / 4;
  if (!(lo < q1 && q1 < q3 && q3 < hi)) return Interval::Infinity;
  const TEnclosure middle = points.Enclose(q1, q3);
  const int sign = middle.Values.Lo > 0 ? 1 : middle.Values.Hi < 0 ? -1 : 0;
  if (sign == 0 || !middle.Clean()) return Interval::Infinity;
  long double part = 0;
  const struct {
    long double Lo, Hi;
    TRange Outer;
  } Quarters[] = {{lo, q1, outerLo}, {q3, hi, outerHi}};
  for (const auto& quarter : Quarters) {
    const TEnclosure e = points.Enclose(quarter.Lo, quarter.Hi);
    // How far the term may reach into the other sign in the quarter, and at its outer end.
    const long double reach = sign > 0 ? -e.Values.Lo : e.Values.Hi;
    if (!(reach > 0)) continue;
    TRange slope;
    if (!e.Smooth() || !points.Slope(quarter.Lo, quarter.Hi, slope)) return Interval::Infinity;
    const long double m = SmallestSlope(slope);
    // Monotone with the inner end in the middle half's sign: the other sign only between the
    // outer end and the one zero, over at most |f(outer)| / m, with values up to |f(outer)|.
    const long double atEnd = std::max(0.0L, sign > 0 ? -quarter.Outer.Lo : quarter.Outer.Hi);
    if (m == 0 || !std::isfinite(atEnd)) return Interval::Infinity;
    part += std::min((quarter.Hi - quarter.Lo) * reach, atEnd * atEnd / m);
  }
  return part * (1 + 8 * Epsilon);
}

long double OtherSign(TTermPoints& points, long double lo, long double hi, TRange values, TRange slope) {
  if (values.Lo >= 0 || values.Hi <= 0) return 0;
  const long double all = (hi - lo) * std::max(-values.Lo, values.Hi);
  const long double m = SmallestSlope(slope);
  const TRange left = points.Enclose(lo, lo).Values, right = points.Enclose(hi, hi).Values;
  if (m == 0) return std::min(all, HumpOtherSign(points, lo, hi, left, right));
  const bool leftSigned = left.Lo > 0 || left.Hi < 0, rightSigned = right.Lo > 0 || right.Hi < 0;
  if (leftSigned && rightSigned && (left.Lo > 0) == (right.Lo > 0)) return 0;
  if (!leftSigned && !rightSigned) return all;
  // The zero lies within |f(end)| / m of either end; with two signs (a break a unit past a
  // zero, where every point has its sign) the smaller end bounds the part on its side.
  const long double leftSize = std::max(-left.Lo, left.Hi), rightSize = std::max(-right.Lo, right.Hi);
  const long double size = !leftSigned ? leftSize : !rightSigned ? rightSize : std::min(leftSize, rightSize);
  return std::min(all, size * size / m * (1 + 8 * Epsilon));
}

// The part of the cell's integral that may have the other sign (OtherSign), from its values
// narrowed by the mean-value form and, where that leaves too much, the slope may vanish and
// the narrowed values are small beside the plain ones, by the form of the second order: next
// to a zero of higher order that the rounding blurs, the cells' slope is far wider than their
// values.
long double OtherSignOfCell(TTermPoints& points, long double lo, long double hi, TRange values, TRange slope,
                            long double limit) {
  const TRange centered = points.Centered(lo, hi, values, slope);
  const long double other = OtherSign(points, lo, hi, centered, slope);
  if (other <= limit || !(centered.Lo < 0 && centered.Hi > 0) || !Interval::Contains(slope, 0)) return other;
  // Only where the values are small beside the plain enclosure, as next to such a zero (not
  // around a simple zero and an extremum in one cell).
  if (centered.Hi - centered.Lo > NearlyFlat * (values.Hi - values.Lo)) return other;
  return std::min(other, OtherSign(points, lo, hi, points.CenteredSecond(lo, hi, centered), slope));
}

// What one cell of a piece gives: its part of the integral, two halves to look at, or the
// end of the piece's computation.
struct TCellOutcome {
  enum TKind { Taken, Halved, Fails, Exhausted, Cancelled, UndefinedAt } Kind = Taken;
  long double Lo = 0;  // the cell's left end, the order of the sum
  long double Value = 0, Bound = 0, AreaBound = 0, L1 = 0;
  TSigns Signs;
  TPieceKind Failure = TPieceKind::Undetermined;  // with Fails
  long double X = 0;                              // with UndefinedAt
};

// What every cell of a piece shares.
struct TPieceFrame {
  TBreak Left, Right;
  long double Length = 0, Scale = 0, EndWidth = 0, Smallest = 0;
  bool WithArea = false;
  // Ends of the piece where the term is not clean, not just a zero.
  bool UncleanLeft = false, UncleanRight = false;
  bool RoughEnd = false;  // either of them
};

// The values of a cell of a piece with a rough end, for their sign: where the interval
// arithmetic of the enclosure cancels (ctg(x) - 1/x next to 0, where both parts are near 1/x),
// the model of the term in the distance to the nearer end where the term is not clean may
// show the one sign.
TRange ValuesNearRoughEnd(TTermPoints& points, const TPieceFrame& frame, long double lo, long double hi, TRange values) {
  if (values.Lo >= 0 || values.Hi <= 0 || !frame.RoughEnd) return values;
  const bool fromLeft = frame.UncleanLeft && (!frame.UncleanRight || lo - frame.Left.X <= frame.Right.X - hi);
  const TRange modelled = ValuesFromEnd(points.Term(), fromLeft ? frame.Left.X : frame.Right.X, lo, hi);
  const TRange both{std::max(values.Lo, modelled.Lo), std::min(values.Hi, modelled.Hi)};
  return both.Lo <= both.Hi ? both : values;
}

// The cell in the distance to the point, or where the model's seven-point rule is too coarse
// for the whole of it (a rule of more nodes took the cell), from its halves in turn, down to
// depth halvings: false where the whole gives no proven integral. A whole whose radius is
// within goal stands.
bool CellFromPointInParts(TTermPoints& points, long double point, long double lo, long double hi, int depth,
                          long double goal, TRange& integral) {
  TRange whole;
  const bool have = CellFromPoint(points, point, lo, hi, whole);
  if (have) integral = whole;
  const long double mid = lo + (hi - lo) / 2;
  // Where the whole fails (the model no narrower than the enclosure: sin(1/x)), so do the parts.
  if (!have || (whole.Hi - whole.Lo) / 2 <= goal || depth == 0 || !(lo < mid && mid < hi)) return have;
  TRange left, right;
  if (!CellFromPointInParts(points, point, lo, mid, depth - 1, goal / 2, left) ||
      !CellFromPointInParts(points, point, mid, hi, depth - 1, goal / 2, right))
    return have;
  Interval::TNotes s;
  const TRange sum = Interval::Add(left, right, s);
  if (s.MayFail || s.MustFail) return have;
  if (sum.Hi - sum.Lo < whole.Hi - whole.Lo) integral = sum;
  return true;
}

// A cell whose bound is loose for its size, where the term may cancel next to 0 or to an end
// of the piece where it is not clean (1 - cos x near 0, the enclosure of each node losing
// digits): the cell in the distance to that point (RoughEnd.h), where that bounds it more
// tightly. Only within NearPoint of its widths from the point, where such a cancellation
// still costs digits, and within a distance of 1, where the series of sin, cos and e^u hold.
// A cell of more than seven nodes is taken in up to eight parts.
void FromNearPoint(TTermPoints& points, const TPieceFrame& frame, long double lo, long double hi, int nodes,
                   long double goal, long double& value, long double& radius) {
  const long double near = NearPoint * (hi - lo);
  for (const long double point : {0.0L, frame.Left.X, frame.Right.X}) {
    if (point != 0 && !(point == frame.Left.X ? frame.UncleanLeft : frame.UncleanRight)) continue;
    const long double distance = std::min(std::fabs(lo - point), std::fabs(hi - point));
    if (distance > near || std::max(std::fabs(lo - point), std::fabs(hi - point)) > 1) continue;
    TRange integral;
    if (!CellFromPointInParts(points, point, lo, hi, nodes > 7 ? 3 : 0, goal, integral)) continue;
    const long double middle = integral.Lo + (integral.Hi - integral.Lo) / 2;
    const long double within = std::max(integral.Hi - middle, middle - integral.Lo);
    if (within < radius) value = middle, radius = within;
    // Each point once: 0 is often an end itself.
    if (point == 0 && (frame.Left.X == 0 || frame.Right.X == 0)) break;
  }
}

// One cell: where the enclosure vouches for the term, the proven Gauss-Legendre rule; at an
// end a last tiny cell where it cannot is integrated in the distance to the end, and so is
// a wider one whose end model settles it at once (1/sqrt(x) at 0). halvable is
// false where the cell is not to be halved any more (its width, or the cells of the
// computation).
TCellOutcome LookAtCell(TTermPoints& points, const TPieceFrame& frame, long double lo, long double hi, bool halvable) {
  TCellOutcome out;
  out.Lo = lo;
  const long double width = hi - lo;
  const TEnclosure e = points.Enclose(lo, hi);
  if (e.MustFail || e.MustOverflow) {
    out.Kind = TCellOutcome::Fails;
    out.Failure = e.MustFail ? TPieceKind::Undefined : TPieceKind::Undetermined;
    return out;
  }
  const long double half = lo + width / 2;
  halvable = halvable && lo < half && half < hi && width > frame.Smallest;
  const bool atAnEnd = lo == frame.Left.X || hi == frame.Right.X;
  // Where even the largest size the cell's integral can have (the evaluator's values lie in
  // the enclosure, the rule's weights add up to 2) leaves the rule's error too large, the
  // cell is halved whatever its nodes give. A cell at an end of a piece with a rough end that
  // the end's rules may take computes them after all: whether they pass decides between the two.
  const long double largest = std::max(std::fabs(e.Values.Lo), std::fabs(e.Values.Hi));
  const long double largestSize = width * largest * (1 + 0x1p-40L) + frame.Scale * width / frame.Length;
  const long double coarseAbove = halvable ? CellTolerance * largestSize : Interval::Infinity;
  // Elsewhere the end's rules only step in where a cell cannot be proven: a cell that the
  // rule's error or the other sign would halve whatever its nodes give is halved before them.
  // Where the enclosure straddles 0, the part of the other sign needs only the slope, at a
  // fraction of the series' cost (the pieces between the zeros of sin(1/x), whose slope
  // changes its sign, each halved once or twice).
  const bool haltEarly = halvable && (!atAnEnd || !frame.RoughEnd);
  long double otherAhead = -1;  // the part of the other sign, where already known
  if (haltEarly && frame.WithArea && e.Smooth() && e.Values.Lo < 0 && e.Values.Hi > 0) {
    TRange slope;
    if (points.Slope(lo, hi, slope)) {
      otherAhead = OtherSign(points, lo, hi, points.Centered(lo, hi, e.Values, slope), slope);
      if (otherAhead > OtherSignTolerance * largestSize) {
        out.Kind = TCellOutcome::Halved;
        return out;
      }
    }
  }
  TGaussCell gauss;
  bool proven = e.Smooth() && GaussCell(points, lo, hi, gauss, coarseAbove);
  if (proven && gauss.Coarse && atAnEnd && !haltEarly &&
      (width <= frame.EndWidth || CoreSettlesEnd(points, {lo, lo == frame.Left.X}, {hi, hi == frame.Right.X}, frame.Scale)))
    proven = GaussCell(points, lo, hi, gauss);
  if (proven && !gauss.Coarse) {
    const long double sum = gauss.Center;
    const long double truncation = std::max(-gauss.Truncation.Lo, gauss.Truncation.Hi);
    // The size of the cell's integral from the evaluator's values: the enclosure's midpoint
    // says nothing where the enclosure is wide (e^x against e^-x in th(x) far out).
    const long double size = std::min(std::fabs(sum), gauss.L1) + frame.Scale * width / frame.Length;
    const long double target = (frame.RoughEnd ? RoughPieceTolerance : CellTolerance) * size;
    long double other = 0;
    if (frame.WithArea) {
      // The slope of the series is the one computed ahead, bit for bit: where that part is
      // small enough, it stands; otherwise the second order may narrow it.
      other = otherAhead >= 0 && otherAhead <= OtherSignTolerance * size
                  ? otherAhead
                  : OtherSignOfCell(points, lo, hi, e.Values, gauss.Slope, OtherSignTolerance * size);
      // Where that leaves too much of the other sign in a narrow cell whose slope's enclosure
      // shows no monotone term, the model next to a rough end and the series about the
      // midpoint may narrow the values (wide cells are halved at less cost).
      if (other > OtherSignTolerance * size && width <= std::ldexp(frame.Length, -NarrowCellHalvings) &&
          gauss.Slope.Lo <= 0 && gauss.Slope.Hi >= 0) {
        const TRange values = points.Centered(lo, hi, e.Values, gauss.Slope);
        other = std::min(other, OtherSign(points, lo, hi, SeriesValues(points, lo, hi, ValuesNearRoughEnd(points, frame, lo, hi, values)), gauss.Slope));
      }
    }
    if ((truncation <= target && other <= OtherSignTolerance * size) || !halvable) {
      long double value = sum, radius = std::max(gauss.Integral.Hi - sum, sum - gauss.Integral.Lo);
      if (radius > LooseCell * gauss.L1)
        FromNearPoint(points, frame, lo, hi, gauss.Points, LooseCell * gauss.L1, value, radius);
      out.Value = value;
      out.Bound = radius + std::fabs(value) * Epsilon;
      out.AreaBound = out.Bound + 2 * other;
      out.L1 = gauss.L1;
      out.Signs.Positive = e.Values.Lo >= 0 && sum > 0;
      out.Signs.Negative = e.Values.Hi <= 0 && sum < 0;
      return out;
    }
  } else if (proven) {
    // Coarse: halved.
  } else if (atAnEnd && (width <= frame.EndWidth || !halvable ||
                         CoreSettlesEnd(points, {lo, lo == frame.Left.X}, {hi, hi == frame.Right.X}, frame.Scale))) {
    const TNearEnd near = IntegrateNearEnd(points, {lo, lo == frame.Left.X}, {hi, hi == frame.Right.X}, frame.Scale);
    if (near.Outcome != TNearEndOutcome::Value) {
      out.Kind = TCellOutcome::Fails;
      out.Failure = near.Outcome == TNearEndOutcome::Divergent ? TPieceKind::Divergent : TPieceKind::Undetermined;
      return out;
    }
    out.Value = near.Value;
    out.Bound = near.Bound;
    // Where the enclosure keeps one sign wherever the term is defined, |f| is f or -f: the
    // area is the integral's size with its bound. The end's model may miss that sign, where
    // a part of it straddles 0 by its rounding alone (ln(1 - x) next to x = 0 in ln(x) + ln(1 - x)).
    out.AreaBound = e.Values.Lo >= 0 || e.Values.Hi <= 0 ? near.Bound : near.AreaBound;
    out.L1 = near.L1;
    out.Signs = near.Signs;
    return out;
  } else if (!halvable) {
    out.Kind = TCellOutcome::Fails;
    return out;
  }
  out.Kind = TCellOutcome::Halved;
  return out;
}

// The cell on a thread's own access to the term, with the budget the cell may spend: every
// cell of a round starts from the same budget, so that what it finds does not depend on
// which thread took it.
TCellOutcome LookAtCellWithin(TTermPoints& points, const TPieceFrame& frame, long double lo, long double hi,
                              bool halvable, std::int64_t budget, std::int64_t& spent) {
  points.SetBudget(budget);
  TCellOutcome out;
  try {
    out = LookAtCell(points, frame, lo, hi, halvable);
  } catch (const EUndefinedAt& undefined) {
    out.Kind = TCellOutcome::UndefinedAt;
    out.X = undefined.X;
  } catch (const EIntegralCancelled&) {
    out.Kind = TCellOutcome::Cancelled;
  } catch (...) {
    // Out of evaluations or out of memory: the computation ends without a result.
    out.Kind = TCellOutcome::Exhausted;
  }
  out.Lo = lo;
  spent = budget - points.Budget();
  return out;
}

// Rounds with at least this many cells are spread over the cores, once the computation has
// shown itself costly (this many evaluations spent, about a millisecond of work): starting
// threads costs more than a quick integral takes. At most this many threads look at a round.
constexpr std::size_t ParallelCells = 8;
constexpr std::int64_t ParallelAfter = 4000;
constexpr int MostThreads = 4;

// The threads for a computation asked for threadCount (0: one per core, at most MostThreads).
int ThreadsFor(int threadCount) {
  return std::max(1, threadCount > 0 ? threadCount : std::min(MostThreads, DefaultHeightThreads()));
}

// Threads that look at the cells of a round together with the calling thread, each on an
// access to the term of its own, kept for all rounds of a piece: a round of two costly cells
// (the two rough ends) is worth spreading then. One set serves a whole computation.
class TRoundWorkers {
public:
  using TWork = std::function<void(TTermPoints&)>;

  TRoundWorkers(const TTermPoints& points, std::size_t helpers) {
    try {
      for (std::size_t i = 0; i < helpers; ++i) FAccess.push_back(std::make_unique<TTermPoints>(points.Term(), points.Cancel(), 0));
      for (std::size_t i = 0; i < helpers; ++i) FThreads.emplace_back([this, i] { Serve(*FAccess[i]); });
    } catch (...) {
      // Fewer threads than asked (none at all, if need be): the others do the work.
    }
  }
  ~TRoundWorkers() {
    {
      const std::lock_guard<std::mutex> lock(FMutex);
      FStop = true;
    }
    FStart.notify_all();
    for (std::thread& thread : FThreads) thread.join();
  }
  TRoundWorkers(const TRoundWorkers&) = delete;
  TRoundWorkers& operator=(const TRoundWorkers&) = delete;

  // work on every helper and on own at once; returns when all are done.
  void Run(const TWork& work, TTermPoints& own) {
    {
      const std::lock_guard<std::mutex> lock(FMutex);
      FWork = &work;
      FBusy = FThreads.size();
      ++FRound;
    }
    FStart.notify_all();
    work(own);
    std::unique_lock<std::mutex> lock(FMutex);
    FDone.wait(lock, [this] { return FBusy == 0; });
  }

private:
  void Serve(TTermPoints& access) {
    std::uint64_t seen = 0;
    for (;;) {
      const TWork* work;
      {
        std::unique_lock<std::mutex> lock(FMutex);
        FStart.wait(lock, [&] { return FStop || FRound != seen; });
        if (FStop) return;
        seen = FRound;
        work = FWork;
      }
      (*work)(access);
      const std::lock_guard<std::mutex> lock(FMutex);
      if (--FBusy == 0) FDone.notify_one();
    }
  }

  std::mutex FMutex;
  std::condition_variable FStart, FDone;
  std::uint64_t FRound = 0;
  std::size_t FBusy = 0;
  bool FStop = false;
  const TWork* FWork = nullptr;
  std::vector<std::unique_ptr<TTermPoints>> FAccess;
  std::vector<std::thread> FThreads;
};

// The cells of the piece in frame, round by round, with the signs the samples showed: each
// round looks at its cells independently (on several threads where there are many), the
// halves of those it does not take form the next round. The cells taken are added in the
// order of their position, and a round that meets an end of the computation ends it with
// its leftmost cell's, so that the result is the same on any number of threads.
// Throws EUndefinedAt.
TPiece CellsOfPiece(TTermPoints& points, const TPieceFrame& frame, TSigns signs, int threadCount,
                    std::unique_ptr<TRoundWorkers>& workers, int& cells) {
  TPiece piece;
  piece.Signs = signs;
  const TBreak left = frame.Left, right = frame.Right;
  struct TCell {
    long double Lo, Hi;
  };
  std::vector<TCell> round{{left.X, right.X}};
  std::vector<TCellOutcome> taken, outcomes;
  std::vector<std::int64_t> spent;
  const int threads = ThreadsFor(threadCount);
  while (!round.empty()) {
    const bool halvable = cells < MaxCells;
    const std::int64_t budget = points.Budget();
    outcomes.assign(round.size(), {});
    spent.assign(round.size(), 0);
    // Each cell's outcome has its place: which thread takes which cell changes nothing.
    std::atomic<std::size_t> unclaimed{0};
    const TRoundWorkers::TWork work = [&](TTermPoints& own) {
      own.SetBudget(budget);
      for (std::size_t i = unclaimed++; i < round.size(); i = unclaimed++)
        outcomes[i] = LookAtCellWithin(own, frame, round[i].Lo, round[i].Hi, halvable, budget, spent[i]);
    };
    // Many cells, or the two tiny cells at rough ends, which cost the most.
    std::size_t ends = 0;
    for (const TCell& cell : round)
      ends += cell.Hi - cell.Lo <= frame.EndWidth && (cell.Lo == left.X || cell.Hi == right.X);
    if ((round.size() < ParallelCells && ends < 2) || threads == 1 || points.Spent() < ParallelAfter) {
      work(points);
    } else {
      if (!workers) workers = std::make_unique<TRoundWorkers>(points, static_cast<std::size_t>(threads) - 1);
      workers->Run(work, points);
    }
    std::int64_t total = 0;
    for (const std::int64_t s : spent) total += s;
    points.SetBudget(budget - total);
    std::vector<TCell> next;
    for (std::size_t i = 0; i < round.size(); ++i) {
      const TCellOutcome& out = outcomes[i];
      switch (out.Kind) {
      case TCellOutcome::Taken: taken.push_back(out); break;
      case TCellOutcome::Halved: {
        const long double half = round[i].Lo + (round[i].Hi - round[i].Lo) / 2;
        next.push_back({round[i].Lo, half});
        next.push_back({half, round[i].Hi});
        ++cells;
        break;
      }
      case TCellOutcome::Fails: piece.Kind = out.Failure; return piece;
      case TCellOutcome::Exhausted: throw EIntegralExhausted{};
      case TCellOutcome::Cancelled: throw EIntegralCancelled{};
      case TCellOutcome::UndefinedAt: throw EUndefinedAt{out.X};
      }
    }
    if (points.Budget() < 0) throw EIntegralExhausted{};
    round = std::move(next);
  }
  std::sort(taken.begin(), taken.end(), [](const TCellOutcome& a, const TCellOutcome& b) { return a.Lo < b.Lo; });
  for (const TCellOutcome& out : taken) {
    piece.Add(out.Value, out.Bound, out.AreaBound, out.L1);
    piece.Signs.Positive |= out.Signs.Positive;
    piece.Signs.Negative |= out.Signs.Negative;
  }
  return piece;
}

// The integral over the piece [left; right] in cells (CellsOfPiece), their share of the
// tolerance from the size of its integral of |f|. Throws EUndefinedAt.
TPiece IntegratePiece(TTermPoints& points, TBreak left, TBreak right, bool withArea, int threadCount,
                      std::unique_ptr<TRoundWorkers>& workers, int& cells) {
  TPiece piece;
  const long double length = right.X - left.X;
  const long double middle = left.X + length / 2;
  long double value;
  if (!points.Value(middle, value)) {
    // Undefined on the piece or on a half of it (the enclosure of the whole may see a point
    // where the term is defined), or at an isolated point the splitting did not find.
    const TEnclosure whole = points.Enclose(left.X, right.X), first = points.Enclose(left.X, middle),
                     second = points.Enclose(middle, right.X);
    if (whole.MustFail || first.MustFail || second.MustFail) piece.Kind = TPieceKind::Undefined;
    else if (whole.MustOverflow || first.MustOverflow || second.MustOverflow) piece.Kind = TPieceKind::Undetermined;
    else throw EUndefinedAt{middle};
    return piece;
  }
  TPieceFrame frame{left, right, length, 0, std::ldexp(length, -EndHalvings), std::ldexp(length, -CellHalvings), withArea};
  frame.UncleanLeft = left.Rough && !points.Enclose(left.X, left.X).Clean();
  frame.UncleanRight = right.Rough && !points.Enclose(right.X, right.X).Clean();
  frame.RoughEnd = frame.UncleanLeft || frame.UncleanRight;
  // The size of the integral, for the cells' share of the tolerance.
  for (int i = 1; i < 16; ++i)
    if (points.Value(left.X + length * i / 16, value)) {
      frame.Scale += std::fabs(value) * length / 15;
      // A value of either sign is a witness; the cells alone miss a sign where every cell
      // touches a zero of the term, whose enclosure then straddles 0 (sin(x) on [-1; 2]).
      if (value > 0) piece.Signs.Positive = true;
      if (value < 0) piece.Signs.Negative = true;
    }
  const int before = cells;
  const TSigns sampled = piece.Signs;
  piece = CellsOfPiece(points, frame, sampled, threadCount, workers, cells);
  // The samples overrate the size where one of them meets a narrow peak (1/(1+x^2) on
  // [-1e6; 1e6] at 0, 10^5 for pi), and the cells' shares with it: where the cells' own
  // measure of it is far smaller and the bound loose, the piece is done again with that.
  const long double measured = piece.L1;
  if (piece.Kind == TPieceKind::Value && measured > 0 && frame.Scale > OverratedScale * measured &&
      piece.Value.Radius > LooseShare * measured) {
    cells = before;
    frame.Scale = measured;
    piece = CellsOfPiece(points, frame, sampled, threadCount, workers, cells);
  }
  return piece;
}

// A piece looked at ahead of its turn, on a thread of its own, from the budget and the count
// of cells at the start of all pieces.
struct TPieceTry {
  TBreak Left, Right;
  bool Done = false;  // it ended with a piece, not with an exception
  TPiece Piece;
  std::int64_t Spent = 0;
  int Cells = 0;  // its halvings
};

// Pieces are looked at ahead, several at once, where there are at least this many (the zeros
// of the area, many kinks): each costs little on its own, too little to spread its rounds.
constexpr std::size_t ParallelPieces = 4;

// Every piece of breaks from the one at from on looked at on the threads, each on its own as
// if it were the next,
// from the budget and cells at the start. A piece depends on the ones before it only through
// these two, and only where it runs out of either: where its turn comes with at least as much
// budget left as it spent, and with its cells still below the limit, it took the same steps
// as it would in turn, and its result is the sequential one bit for bit. All tries together
// stop once they have spent the budget or reached the limit of cells (beyond either no try
// would be taken), so that looking ahead costs at most a few budgets.
std::vector<TPieceTry> TryPiecesAhead(TTermPoints& points, const std::vector<TBreak>& breaks, std::size_t from,
                                      bool withArea, int cells, int threads, std::unique_ptr<TRoundWorkers>& workers) {
  std::vector<TPieceTry> tries(breaks.size() - 1 - from);
  for (std::size_t i = 0; i < tries.size(); ++i) {
    tries[i].Left = breaks[from + i];
    tries[i].Right = breaks[from + i + 1];
  }
  const std::int64_t budget = points.Budget();
  std::atomic<std::size_t> unclaimed{0};
  std::atomic<std::int64_t> spentByAll{0};
  std::atomic<int> cellsByAll{cells};
  const TRoundWorkers::TWork work = [&](TTermPoints& own) {
    for (std::size_t i = unclaimed++; i < tries.size() && spentByAll.load() < budget && cellsByAll.load() < MaxCells;
         i = unclaimed++) {
      TPieceTry& piece = tries[i];
      own.SetBudget(budget);
      int count = cells;
      std::unique_ptr<TRoundWorkers> none;
      try {
        piece.Piece = IntegratePiece(own, piece.Left, piece.Right, withArea, 1, none, count);
        piece.Done = true;
      } catch (...) {
        // Left to its turn, which meets the same again.
      }
      piece.Spent = budget - own.Budget();
      piece.Cells = count - cells;
      spentByAll += piece.Spent;
      cellsByAll += piece.Cells;
    }
  };
  if (!workers) workers = std::make_unique<TRoundWorkers>(points, static_cast<std::size_t>(threads) - 1);
  workers->Run(work, points);
  points.SetBudget(budget);
  return tries;
}

// The try of the piece [left; right] where it gives the sequential result: found, done, and
// within the budget and cells its turn has.
const TPieceTry* UsableTry(const std::vector<TPieceTry>& tries, std::size_t& next, TBreak left, TBreak right,
                           std::int64_t budget, int cells) {
  while (next < tries.size() && tries[next].Left.X < left.X) ++next;
  if (next == tries.size()) return nullptr;
  const TPieceTry& piece = tries[next];
  const bool same = piece.Left.X == left.X && piece.Left.Rough == left.Rough && piece.Right.X == right.X &&
                    piece.Right.Rough == right.Rough;
  if (!same || !piece.Done || piece.Spent > budget || cells + piece.Cells >= MaxCells) return nullptr;
  return &piece;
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
    // Beyond the 80-bit range neither the value nor its bound can be had.
    if (!(bound <= demand) || !std::isfinite(value) || !std::isfinite(bound)) return Verdict(TIntegralOutcome::NotDeterminable);
    return {TIntegralOutcome::Value, value, bound};
  }
};

// A piece of the computation with the area, between its breaks.
struct TDonePiece {
  TBreak Left, Right;
  TPiece Piece;
};

// Each piece done again with the limit of cells to itself, where the computation reached the
// limit and left a piece without its bound: the area's pieces on either side of the zero of
// th(x) on [-300; 200] each take a thousand cells for their tails, and the second got none.
// Each piece has half the budget left, and its new result is taken where it bounds both the
// integral and the area more tightly; either is proven. The pieces are done in order, each
// from the budget left then, so that the result is the same on any number of threads.
void RedoPiecesOnTheirOwn(TTermPoints& points, std::vector<TDonePiece>& done, int threads, std::unique_ptr<TRoundWorkers>& workers) {
  for (TDonePiece& piece : done) {
    const std::int64_t left = points.Budget();
    points.SetBudget(left / 2);
    int cells = 0;
    TPiece again;
    bool finished = false;
    try {
      again = IntegratePiece(points, piece.Left, piece.Right, true, threads, workers, cells);
      finished = true;
    } catch (const EIntegralCancelled&) {
      throw;
    } catch (...) {
      // Out of its evaluations, or a point the first pass had split away: the first result stays.
    }
    points.SetBudget(left - left / 2 + std::max<std::int64_t>(points.Budget(), 0));
    const auto radii = [](const TPiece& p) { return p.Value.Radius + p.Area.Radius; };
    if (finished && again.Kind == TPieceKind::Value && radii(again) < radii(piece.Piece)) piece.Piece = again;
  }
}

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
  // Where the critical quantity cannot change its sign (x^2 under 1/x^2), a rough break lies
  // where it underflows, a little off 0, and the singular point is 0 itself: the end models
  // of the pieces (RoughEnd.h) need the break on it.
  for (std::size_t i = 1; i + 1 < breaks.size(); ++i)
    if (breaks[i].Rough && std::fabs(breaks[i].X) < BreakNearZero && breaks[i - 1].X < 0 && 0 < breaks[i + 1].X)
      breaks[i].X = 0;
  TPieceSum integral, area;
  long double l1 = 0;
  TSigns signs;
  bool undetermined = false;
  int splits = 0, cells = 0;
  std::unique_ptr<TRoundWorkers> workers;  // started at the first round worth spreading
  const int threads = ThreadsFor(options.Threads);
  std::vector<TPieceTry> tries;
  bool triedAhead = false;
  std::size_t nextTry = 0;
  std::vector<TDonePiece> done;
  for (std::size_t i = 0; i + 1 < breaks.size();) {
    TPiece piece;
    try {
      // Once the computation has shown itself costly, where many pieces are left.
      if (!triedAhead && threads > 1 && breaks.size() - i > ParallelPieces && points.Spent() >= ParallelAfter) {
        tries = TryPiecesAhead(points, breaks, i, options.WithArea, cells, threads, workers);
        triedAhead = true;
      }
      if (const TPieceTry* ahead = UsableTry(tries, nextTry, breaks[i], breaks[i + 1], points.Budget(), cells)) {
        piece = ahead->Piece;
        points.SetBudget(points.Budget() - ahead->Spent);
        cells += ahead->Cells;
      } else {
        piece = IntegratePiece(points, breaks[i], breaks[i + 1], options.WithArea, options.Threads, workers, cells);
      }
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
    if (options.WithArea) done.push_back({breaks[i], breaks[i + 1], piece});
    ++i;
  }
  // Where every value the evaluator computed is 0 (x - x), no share of the integral of |f|
  // can be asked: the value 0 with its proven bound is the answer.
  const long double demand = l1 > 0 ? options.RelativeDemand * l1 : Interval::Infinity;
  if (options.WithArea && !undetermined && cells >= MaxCells &&
      (integral.Result(demand).Outcome != TIntegralOutcome::Value || area.Result(demand).Outcome != TIntegralOutcome::Value)) {
    RedoPiecesOnTheirOwn(points, done, options.Threads, workers);
    integral = area = {};
    for (const TDonePiece& piece : done) {
      integral.Add(piece.Piece.Value);
      area.Add(piece.Piece.Area);
      signs.Positive |= piece.Piece.Signs.Positive;
      signs.Negative |= piece.Piece.Signs.Negative;
    }
  }
  report.Integral = undetermined ? Verdict(TIntegralOutcome::NotDeterminable) : integral.Result(demand);
  if (options.WithArea) {
    report.Area = undetermined ? Verdict(TIntegralOutcome::NotDeterminable) : area.Result(demand);
    report.ChangesSign = signs.Positive && signs.Negative;
  }
  return report;
}

// The integral from a bound's stored double to its typed decimal, (t - s) f(xi) for some xi
// between them, with the area's part (t - s) |f(xi)|: the enclosure of f over a range that
// holds both. Only the values of f where it is defined count, as everywhere; false where the
// enclosure has no finite bounds (a pole at the typed end).
struct TGap {
  TRange Integral{0, 0}, Area{0, 0};
};

bool HasGap(const TTypedBound& bound) { return bound.Typed != bound.Stored || bound.Residue != 0; }

bool GapOf(TTermPoints& points, const TTypedBound& bound, TGap& gap) {
  gap = {};
  if (!HasGap(bound)) return true;
  using namespace Interval;
  TNotes s;
  // Typed - Stored is exact: the double is the 80-bit value rounded, within 11 bits of it.
  const long double difference = bound.Typed - bound.Stored;
  const TRange width{difference - bound.Residue, difference + bound.Residue};
  const long double lo = std::min<long double>(bound.Stored, bound.Typed - bound.Residue);
  const long double hi = std::max<long double>(bound.Stored, bound.Typed + bound.Residue);
  const TEnclosure enclosure = points.Enclose(lo, hi);
  const TRange values = enclosure.Values;
  if (!IsFinite(values.Lo) || !IsFinite(values.Hi)) return false;
  gap.Integral = Mul(width, values, s);
  gap.Area = Mul(width, Abs(values, s), s);
  // Where f is smooth on the gap, (t - s) f(s) + (t - s)^2 / 2 f'(xi) is far narrower than
  // the range of f over the gap, which interval arithmetic widens by the operands' size
  // (x - x over a gap at 1e300).
  TTaylorSeries series;
  const TEnclosure start = points.Enclose(bound.Stored, bound.Stored);
  if (enclosure.Smooth() && !start.MayFail && points.Taylor(lo, hi, series)) {
    const TRange linear = Add(Mul(width, start.Values, s), Mul(Div(Square(width, s), {2, 2}, s), series[1], s), s);
    if (IsFinite(linear.Lo) && IsFinite(linear.Hi) && !s.MayFail) {
      gap.Integral = {std::max(gap.Integral.Lo, linear.Lo), std::min(gap.Integral.Hi, linear.Hi)};
      // With one sign on the gap, the area's part is the integral's, or its negative.
      if (values.Lo >= 0) gap.Area = gap.Integral;
      else if (values.Hi <= 0) gap.Area = Negated(gap.Integral);
    }
  }
  return IsFinite(gap.Integral.Lo) && IsFinite(gap.Integral.Hi);
}

// result over the stored bounds plus the range added: the midpoint goes into the value, the
// half-width and the rounding into the bound.
void AddRange(TIntegralResult& result, TRange added) {
  if (result.Outcome != TIntegralOutcome::Value) return;
  const long double middle = added.Lo + (added.Hi - added.Lo) / 2;
  const long double value = result.Value + middle;
  const long double radius = std::max(added.Hi - middle, middle - added.Lo);
  result.Bound = (result.Bound + radius + std::fabs(value) * Epsilon) * (1 + 8 * Epsilon);
  result.Value = value;
}

TRange Minus(TRange a, TRange b) {
  Interval::TNotes s;
  return Interval::Sub(a, b, s);
}

// From the stored bounds to the typed ones: the integral from ta to tb is the one from sa to
// sb, less the gap at a, plus the gap at b. The area adds the gap's |f| at the upper end of
// the stored interval and takes it away at the lower one.
void CoverTypedBounds(TTermPoints& points, const TTypedBound& a, const TTypedBound& b, TIntegralReport& report) {
  if (!HasGap(a) && !HasGap(b)) return;
  TGap atA, atB;
  if (!GapOf(points, a, atA) || !GapOf(points, b, atB)) {
    for (TIntegralResult* result : {&report.Integral, &report.Area})
      if (result->Outcome == TIntegralOutcome::Value) *result = Verdict(TIntegralOutcome::NotDeterminable);
    return;
  }
  AddRange(report.Integral, Minus(atB.Integral, atA.Integral));
  const bool ascending = a.Stored < b.Stored || (a.Stored == b.Stored && a.Typed <= b.Typed);
  const TGap& lower = ascending ? atA : atB;
  const TGap& upper = ascending ? atB : atA;
  AddRange(report.Area, Minus(upper.Area, lower.Area));
  if (report.Area.Outcome == TIntegralOutcome::Value && report.Area.Value < 0) {
    // An area is never negative: one within its bound of 0 is 0 within the same bound.
    report.Area.Bound += -report.Area.Value;
    report.Area.Value = 0;
  }
}

TIntegralReport ComputeIntegralOnce(const TIntegralTerm& term, const TTypedBound& a, const TTypedBound& b,
                                    const TIntegralOptions& options) {
  TIntegralReport report;
  if (!std::isfinite(a.Stored) || !std::isfinite(b.Stored)) {
    report.Integral = report.Area = report.Stored = Verdict(TIntegralOutcome::NotDeterminable);
    return report;
  }
  try {
    TTermPoints points(term, options.Cancel, options.WithArea ? Budget / 2 : Budget);
    if (a.Stored == b.Stored) {
      report.Integral = report.Area = {TIntegralOutcome::Value, 0, 0};
    } else {
      report = Integrate(points, std::min(a.Stored, b.Stored), std::max(a.Stored, b.Stored), options);
      if (a.Stored > b.Stored) report.Integral.Value = -report.Integral.Value;
    }
    report.Stored = report.Integral;
    CoverTypedBounds(points, a, b, report);
  } catch (const EIntegralCancelled&) {
    report = {};
    report.Integral = report.Area = report.Stored = Verdict(TIntegralOutcome::Cancelled);
  } catch (...) {
    // Out of evaluations or out of memory: the computation ends without a result.
    report = {};
    report.Integral = report.Area = report.Stored = Verdict(TIntegralOutcome::NotDeterminable);
  }
  if (!options.WithArea) report.Area = {};
  return report;
}

// The result over [0; b] taken twice, or its verdict.
TIntegralResult Doubled(const TIntegralResult& half) {
  if (half.Outcome != TIntegralOutcome::Value) return half;
  const TIntegralResult twice{TIntegralOutcome::Value, 2 * half.Value, 2 * half.Bound};
  return std::isfinite(twice.Value) && std::isfinite(twice.Bound) ? twice : Verdict(TIntegralOutcome::NotDeterminable);
}

// An odd or even term over opposite bounds from its half [0; b]: |f| is even, so that the area
// is twice that over [0; b], the rounding of the doubling being exact; the integral is twice
// the half's for an even term, and 0 for an odd one wherever it exists, which a value over
// [0; b] proves (ComputeIntegral sets that 0). Half the work, and half the cells of the limit: th(x) on [-300; 300], whose
// tails each take a thousand cells, keeps the bound of [0; 300].
TIntegralReport FromHalf(const TIntegralReport& half, TParity parity, bool ascending) {
  TIntegralReport report;
  report.Area = Doubled(half.Area);
  for (auto [whole, part] : {std::pair{&report.Integral, &half.Integral}, std::pair{&report.Stored, &half.Stored}}) {
    *whole = Doubled(*part);
    if (!ascending) whole->Value = -whole->Value;
  }
  // An odd term takes both signs where it is not 0 on [0; b]: where its area there is positive.
  report.ChangesSign = parity == TParity::Odd ? half.Area.Outcome == TIntegralOutcome::Value && half.Area.Value > half.Area.Bound
                                              : half.ChangesSign;
  return report;
}

} // namespace

TIntegralReport ComputeIntegral(const TIntegralTerm& term, const TTypedBound& a, const TTypedBound& b,
                                const TIntegralOptions& options) {
  const bool opposite = OppositeBounds(a, b);
  const TParity parity = opposite ? TermParity(term.Program()) : TParity::None;
  TIntegralReport report;
  if (options.WithArea && a.Stored != b.Stored && parity != TParity::None) {
    const bool ascending = a.Stored < b.Stored;
    report = FromHalf(ComputeIntegral(term, StoredBound(0), ascending ? b : a, options), parity, ascending);
  } else {
    report = ComputeIntegralOnce(term, a, b, options);
    // The zeros that split the pieces for the area may be what the area cannot settle (too
    // many, or too blurred by the rounding); the integral does without them.
    if (options.WithArea && report.Integral.Outcome == TIntegralOutcome::NotDeterminable) {
      TIntegralOptions alone = options;
      alone.WithArea = false;
      const TIntegralReport integral = ComputeIntegralOnce(term, a, b, alone);
      report.Integral = integral.Integral;
      report.Stored = integral.Stored;
    }
  }
  // An odd term over opposite bounds: the integral is 0 wherever it exists, which a value of
  // the computation proves. Its rounding is then no longer part of the answer. The doubles of
  // opposite decimals are opposite too, so the stored integral is 0 as well.
  if (parity == TParity::Odd) {
    for (TIntegralResult* result : {&report.Integral, &report.Stored})
      if (result->Outcome == TIntegralOutcome::Value) *result = {TIntegralOutcome::Value, 0, 0};
  }
  return report;
}

TIntegralReport ComputeIntegral(const TIntegralTerm& term, double a, double b, const TIntegralOptions& options) {
  return ComputeIntegral(term, StoredBound(a), StoredBound(b), options);
}
