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
#include <vector>

#include "integral/BoundedSum.h"
#include "integral/GaussCell.h"
#include "integral/IntegralPieces.h"
#include "integral/IntegralTerm.h"
#include "integral/RoughEnd.h"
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
constexpr int CellHalvings = 50;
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
long double OtherSign(TTermPoints& points, long double lo, long double hi, TRange values, TRange slope) {
  if (values.Lo >= 0 || values.Hi <= 0) return 0;
  const long double all = (hi - lo) * std::max(-values.Lo, values.Hi);
  const long double m = slope.Lo > 0 ? slope.Lo : slope.Hi < 0 ? -slope.Hi : 0.0L;
  if (m == 0) return all;
  const TRange left = points.Enclose(lo, lo).Values, right = points.Enclose(hi, hi).Values;
  const bool leftSigned = left.Lo > 0 || left.Hi < 0, rightSigned = right.Lo > 0 || right.Hi < 0;
  if (leftSigned && rightSigned && (left.Lo > 0) == (right.Lo > 0)) return 0;
  if (!leftSigned && !rightSigned) return all;
  // The zero lies within |f(end)| / m of either end; with two signs (a break a unit past a
  // zero, where every point has its sign) the smaller end bounds the part on its side.
  const long double leftSize = std::max(-left.Lo, left.Hi), rightSize = std::max(-right.Lo, right.Hi);
  const long double size = !leftSigned ? leftSize : !rightSigned ? rightSize : std::min(leftSize, rightSize);
  return std::min(all, size * size / m * (1 + 8 * Epsilon));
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
  bool RoughEnd = false;  // an end of the piece where the term is not clean, not just a zero
};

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
  // cell is halved whatever its nodes give. A cell at an end of the piece that the end's
  // rules may take computes them after all: whether they pass decides between the two.
  const long double largest = std::max(std::fabs(e.Values.Lo), std::fabs(e.Values.Hi));
  const long double coarseAbove =
      halvable ? CellTolerance * (width * largest * (1 + 0x1p-40L) + frame.Scale * width / frame.Length)
               : Interval::Infinity;
  TGaussCell gauss;
  bool proven = e.Smooth() && GaussCell(points, lo, hi, gauss, coarseAbove);
  if (proven && gauss.Coarse && atAnEnd &&
      (width <= frame.EndWidth || CoreSettlesEnd(points, {lo, lo == frame.Left.X}, {hi, hi == frame.Right.X}, frame.Scale)))
    proven = GaussCell(points, lo, hi, gauss);
  if (proven && !gauss.Coarse) {
    const long double sum = gauss.Center;
    const long double truncation = std::max(-gauss.Truncation.Lo, gauss.Truncation.Hi);
    // The size of the cell's integral from the evaluator's values: the enclosure's midpoint
    // says nothing where the enclosure is wide (e^x against e^-x in th(x) far out).
    const long double size = std::min(std::fabs(sum), gauss.L1) + frame.Scale * width / frame.Length;
    const long double target = (frame.RoughEnd ? RoughPieceTolerance : CellTolerance) * size;
    const long double other =
        frame.WithArea ? OtherSign(points, lo, hi, points.Centered(lo, hi, e.Values, gauss.Slope), gauss.Slope) : 0;
    if ((truncation <= target && other <= OtherSignTolerance * size) || !halvable) {
      const long double radius = std::max(gauss.Integral.Hi - sum, sum - gauss.Integral.Lo);
      out.Value = sum;
      out.Bound = radius + std::fabs(sum) * Epsilon;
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
    out.AreaBound = near.AreaBound;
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

// The integral over the piece [left; right], halved into cells round by round: each round
// looks at its cells independently (on several threads where there are many), the halves of
// those it does not take form the next round. The cells taken are added in the order of
// their position, and a round that meets an end of the computation ends it with its
// leftmost cell's, so that the result is the same on any number of threads.
// Throws EUndefinedAt.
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
  frame.RoughEnd = (left.Rough && !points.Enclose(left.X, left.X).Clean()) || (right.Rough && !points.Enclose(right.X, right.X).Clean());
  // The size of the integral, for the cells' share of the tolerance.
  for (int i = 1; i < 16; ++i)
    if (points.Value(left.X + length * i / 16, value)) {
      frame.Scale += std::fabs(value) * length / 15;
      // A value of either sign is a witness; the cells alone miss a sign where every cell
      // touches a zero of the term, whose enclosure then straddles 0 (sin(x) on [-1; 2]).
      if (value > 0) piece.Signs.Positive = true;
      if (value < 0) piece.Signs.Negative = true;
    }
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
    ++i;
  }
  // Where every value the evaluator computed is 0 (x - x), no share of the integral of |f|
  // can be asked: the value 0 with its proven bound is the answer.
  const long double demand = l1 > 0 ? options.RelativeDemand * l1 : Interval::Infinity;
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

} // namespace

TIntegralReport ComputeIntegral(const TIntegralTerm& term, const TTypedBound& a, const TTypedBound& b,
                                const TIntegralOptions& options) {
  TIntegralReport report = ComputeIntegralOnce(term, a, b, options);
  // The zeros that split the pieces for the area may be what the area cannot settle (too many,
  // or too blurred by the rounding); the integral does without them.
  if (options.WithArea && report.Integral.Outcome == TIntegralOutcome::NotDeterminable) {
    TIntegralOptions alone = options;
    alone.WithArea = false;
    const TIntegralReport integral = ComputeIntegralOnce(term, a, b, alone);
    report.Integral = integral.Integral;
    report.Stored = integral.Stored;
  }
  return report;
}

TIntegralReport ComputeIntegral(const TIntegralTerm& term, double a, double b, const TIntegralOptions& options) {
  return ComputeIntegral(term, StoredBound(a), StoredBound(b), options);
}
