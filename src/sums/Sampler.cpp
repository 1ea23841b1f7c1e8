#include "sums/Sampler.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "sums/ExtremeHeights.h"
#include "sums/SamplePoints.h"
#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "platform/FloatFault.h"

namespace {

using ExtremeHeightsDetail::TakeBest;

// EvalAt's steps 3 and 4 with x already in slot, the one-element value list: false when the
// value is undefined (an evaluation error, or a result beyond the double range).
inline bool Defined(const TExprEngine& engine, const long double& slot, double& value) {
  long double result;
  TFaultKind kind;
  if (!engine.TryEvaluate(std::span<const long double>(&slot, 1), result, kind)) return false;
  // Rounding to double overflows exactly when the rounded value is infinite.
  value = static_cast<double>(result);
  return std::isfinite(value);
}

// Upper or lower height from the points left, left + step, ... with s points, each the 80-bit
// sum of the previous point and step rounded to a double.
template <bool Upper>
double ExtremeOf(const TExprEngine& engine, long double& slot, double left, double right, std::int32_t samples) {
  const double step = SampleStep(left, right, samples);
  double best = 0;
  bool found = false;
  double point = left;
  for (std::int32_t i = 0; i < samples; ++i) {
    slot = point;
    double value;
    if (Defined(engine, slot, value)) TakeBest<Upper>(value, best, found);
    // Accumulate instead of recomputing from left: the last point is this running sum.
    point = NextSample(point, step);
  }
  return best;
}

// ExtremeOf for two points, the case of every n above 100 and the hot path of large sums.
template <bool Upper>
double ExtremeOfTwo(const TExprEngine& engine, long double& slot, double left, double right) {
  double best = 0;
  bool found = false;
  double value;
  slot = left;
  if (Defined(engine, slot, value)) TakeBest<Upper>(value, best, found);
  slot = SecondOfTwo(left, right);
  if (Defined(engine, slot, value)) TakeBest<Upper>(value, best, found);
  return best;
}

} // namespace

long double TRandomGenerator::Next() {
  Seed = Seed * 134775813u + 1u; // unsigned arithmetic wraps mod 2^32
  return static_cast<long double>(Seed) / 4294967296.0L;
}

// k steps of s -> s * m + c compose to s -> s * M + C with M = m^k and C = c (1 + m + ... +
// m^(k-1)), all mod 2^32; the pair for 2k is that for k applied twice.
void TRandomGenerator::Skip(std::uint64_t count) {
  std::uint32_t multiplier = 134775813u, increment = 1u;
  for (; count != 0; count >>= 1) {
    if (count & 1u) Seed = Seed * multiplier + increment;
    increment = increment * (multiplier + 1u);
    multiplier = multiplier * multiplier;
  }
}

std::int32_t SamplesForPartCount(std::int64_t n) {
  if (n < 20) return 5;
  if (n <= 100) return 3;
  return 2;
}

double TSampler::EvalAt(double x, bool& failed) {
  Task.XValue = x;
  double value;
  failed = !Defined(Engine, Task.XValue, value);
  return failed ? 0 : value;
}

double TSampler::SubintervalHeightQuietly(double left, double right, std::int32_t& HeightNonNegative) {
  const double height = HeightOf(left, right, Random, HeightNonNegative);
  Task.SumTotal = SumTotalQuietly(Task.SumTotal, height);
  return height;
}

double TSampler::ReplayedHeightQuietly(double left, double right, TRandomGenerator drawn,
                                       std::int32_t& HeightNonNegative) {
  Random.Next();
  const double height = HeightOf(left, right, drawn, HeightNonNegative);
  Task.SumTotal = SumTotalQuietly(Task.SumTotal, height);
  return height;
}

double TSampler::HeightOf(double left, double right, TRandomGenerator& random, std::int32_t& HeightNonNegative) {
  // The value list lives in a register-friendly local during the call; XValue gets the x of
  // the latest evaluation at the end, which is all anyone can see of it.
  long double slot = Task.XValue;
  double height = 0;
  switch (Task.SumKind) {
  case skUpper:
    height = Task.SamplesPerPart == 2 ? ExtremeOfTwo<true>(Engine, slot, left, right)
                                      : ExtremeOf<true>(Engine, slot, left, right, Task.SamplesPerPart);
    break;
  case skLower:
    height = Task.SamplesPerPart == 2 ? ExtremeOfTwo<false>(Engine, slot, left, right)
                                      : ExtremeOf<false>(Engine, slot, left, right, Task.SamplesPerPart);
    break;
  case skMidpoint:
    slot = MidpointOf(left, right);
    if (!Defined(Engine, slot, height)) height = 0;
    break;
  case skRandom: {
    // One draw per call, whether the point turns out defined or not.
    const long double r = random.Next();
    slot = RandomPointOf(r, left, right);
    if (!Defined(Engine, slot, height)) height = 0;
    break;
  }
  default: break;
  }
  Task.XValue = slot;
  HeightNonNegative = height >= 0 ? 1 : 0;
  return height;
}

THeightRule TSampler::Rule() const { return {Engine.Program(), Task.SumKind, Task.SamplesPerPart}; }

namespace {

static_assert(ExtremeHeightsDetail::PointsAtOnce <= TBlockScratch::BlockSize);

// The values of count <= BlockSize points through the block evaluation, ordered as partition
// ends are or not; without a term every evaluation fails.
void EvaluatePoints(const THeightRule& rule, const double* points, std::size_t count, double* values, bool* defined,
                    TBlockScratch* scratch, bool ordered = false) {
  if (rule.Program) {
    rule.Program->EvaluateBlock(points, count, values, defined, *scratch, ordered);
  } else {
    std::fill(defined, defined + count, false);
    std::fill(values, values + count, 0.0);
  }
}

// The midpoint and random kinds for one block of subintervals: one point each, in the order
// HeightOf evaluates them, one draw per subinterval whether its point turns out defined or not.
void BlockOfSinglePoints(const THeightRule& rule, const double* ends, std::size_t count, double* heights,
                         TRandomGenerator& random, TBlockScratch* scratch) {
  double points[TBlockScratch::BlockSize];
  bool defined[TBlockScratch::BlockSize];
  for (std::size_t k = 0; k < count; ++k) {
    const double left = ends[k], right = ends[k + 1];
    points[k] = rule.SumKind == skMidpoint ? MidpointOf(left, right) : RandomPointOf(random.Next(), left, right);
  }
  EvaluatePoints(rule, points, count, heights, defined, scratch);  // an undefined point has the value 0
}

} // namespace

void SubintervalHeights(const THeightRule& rule, const double* ends, std::size_t count, double* heights,
                        TRandomGenerator& random, TBlockScratch* scratch, bool endsOfOneRun) {
  auto evaluate = [&](const double* points, std::size_t m, double* values, bool* defined, bool ordered) {
    EvaluatePoints(rule, points, m, values, defined, scratch, ordered);
  };
  switch (rule.SumKind) {
  case skUpper: ExtremeHeights<true>(ends, count, rule.SamplesPerPart, heights, evaluate, endsOfOneRun); return;
  case skLower: ExtremeHeights<false>(ends, count, rule.SamplesPerPart, heights, evaluate, endsOfOneRun); return;
  default:
    for (std::size_t from = 0; from < count; from += TBlockScratch::BlockSize) {
      const std::size_t part = std::min(TBlockScratch::BlockSize, count - from);
      BlockOfSinglePoints(rule, ends + from, part, heights + from, random, scratch);
    }
  }
}

double LastSamplePoint(const THeightRule& rule, double left, double right, TRandomGenerator random) {
  switch (rule.SumKind) {
  case skUpper:
  case skLower: {
    if (rule.SamplesPerPart == 2) return SecondOfTwo(left, right);
    const double step = SampleStep(left, right, rule.SamplesPerPart);
    double point = left;
    for (std::int32_t i = 1; i < rule.SamplesPerPart; ++i) point = NextSample(point, step);
    return point;
  }
  case skMidpoint: return MidpointOf(left, right);
  default: return RandomPointOf(random.Next(), left, right);
  }
}

long double SumValue(const TTaskState& task) {
  return (static_cast<long double>(task.IntervalB) - task.IntervalA) * task.SumTotal /
         static_cast<long double>(task.PartCount);
}
