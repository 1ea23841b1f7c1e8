#include "sums/Sampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "expression/ExprEngine.h"
#include "expression/ExprProgram.h"
#include "platform/FloatFault.h"

namespace {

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

// True when the double sum a + b is exact. Then it equals the 80-bit sum rounded to a
// double, bit for bit, and the x87 unit is not needed.
// Why this is exact: docs/exactness.md, "Sample points in double precision".
inline bool SumIsExact(double a, double b, double s) { return s - a == b && s - b == a; }

// v replaces the best value so far: when none was taken yet, or when it is larger (upper
// sum) or smaller (lower sum); an equal value does not.
template <bool Upper>
inline void TakeBest(double v, double& best, bool& found) {
  if (!found || (Upper ? v > best : v < best)) {
    best = v;
    found = true;
  }
}

// The distance of the sample points of an upper or lower sum: (right - left) / (s - 1) in 80
// bits, rounded to a double.
inline double SampleStep(double left, double right, std::int32_t samples) {
  const long double difference = static_cast<long double>(right) - left;
  // Dividing by 2 or 4 is an exact scaling, so the product is the quotient bit for bit.
  long double quotient;
  switch (samples - 1) {
  case 1: quotient = difference; break;
  case 2: quotient = difference * 0.5L; break;
  case 4: quotient = difference * 0.25L; break;
  default: quotient = difference / (samples - 1); break;
  }
  return static_cast<double>(quotient);
}

// The sample point after point: the 80-bit sum with step, rounded to a double.
inline double NextSample(double point, double step) {
  const double next = point + step;
  return SumIsExact(point, step, next) ? next : static_cast<double>(point + static_cast<long double>(step));
}

// The second of two sample points, left + (right - left). Where that difference is exact in
// double precision (as it is for the ends of a fine partition away from zero), the sum is
// exact as well and equals right, so neither needs the x87 unit.
inline double SecondOfTwo(double left, double right) {
  const double step = right - left;
  if (SumIsExact(right, -left, step)) return left + step;
  return static_cast<double>(left + static_cast<long double>(static_cast<double>(static_cast<long double>(right) - left)));
}

inline double MidpointOf(double left, double right) {
  return static_cast<double>((static_cast<long double>(left) + right) * 0.5L);
}

inline double RandomPointOf(long double r, double left, double right) {
  return static_cast<double>(r * (static_cast<long double>(right) - left) + left);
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

// The heights of subintervals with two sample points each, as TakeBest picks them: the
// first defined value, replaced by the second where that is larger (smaller); without a
// branch on the values, which no predictor could learn.
template <bool Upper>
void ExtremesOfPairs(const double* values, const bool* defined, std::size_t count, double* heights) {
  // A false is a zero byte, which the C library's vector search finds fastest.
  if (std::memchr(defined, 0, 2 * count * sizeof(bool)) == nullptr) {
    // Where every value is defined, as almost always: the larger (smaller) of two, the
    // first where they are equal.
    for (std::size_t k = 0; k < count; ++k) {
      const double first = values[2 * k], second = values[2 * k + 1];
      heights[k] = (Upper ? second > first : second < first) ? second : first;
    }
    return;
  }
  for (std::size_t k = 0; k < count; ++k) {
    const double first = values[2 * k], second = values[2 * k + 1];
    const bool firstDefined = defined[2 * k], secondDefined = defined[2 * k + 1];
    const double better = (Upper ? second > first : second < first) ? second : first;
    const double both = firstDefined ? better : second;
    heights[k] = secondDefined ? both : (firstDefined ? first : 0.0);
  }
}

// The subintervals of one block of points: their sample points in the order HeightOf
// evaluates them, then each height from its points' values.
void BlockOfHeights(const THeightRule& rule, const double* ends, std::size_t count, double* heights,
                    TRandomGenerator& random, TBlockScratch* scratch) {
  const bool extreme = rule.SumKind == skUpper || rule.SumKind == skLower;
  const std::size_t samples = extreme ? static_cast<std::size_t>(rule.SamplesPerPart) : 1;
  double points[TBlockScratch::BlockSize];
  double values[TBlockScratch::BlockSize];
  bool defined[TBlockScratch::BlockSize];
  std::size_t p = 0;
  if (samples == 2) {
    // The common case of every n above 100 in a loop of its own.
    for (std::size_t k = 0; k < count; ++k) {
      points[2 * k] = ends[k];
      points[2 * k + 1] = SecondOfTwo(ends[k], ends[k + 1]);
    }
    p = 2 * count;
  } else {
    for (std::size_t k = 0; k < count; ++k) {
      const double left = ends[k], right = ends[k + 1];
      if (!extreme) {
        // One draw per subinterval, whether the point turns out defined or not.
        points[p++] = rule.SumKind == skMidpoint ? MidpointOf(left, right) : RandomPointOf(random.Next(), left, right);
      } else {
        const double step = SampleStep(left, right, rule.SamplesPerPart);
        double point = left;
        for (std::size_t i = 0; i < samples; ++i) {
          points[p++] = point;
          point = NextSample(point, step);
        }
      }
    }
  }
  if (rule.Program) {
    rule.Program->EvaluateBlock(points, p, values, defined, *scratch);
  } else {
    std::fill(defined, defined + p, false);  // without a term every evaluation fails
    std::fill(values, values + p, 0.0);
  }
  if (!extreme) {
    std::copy(values, values + count, heights);  // an undefined point has the value 0
    return;
  }
  if (samples == 2) {
    if (rule.SumKind == skUpper) ExtremesOfPairs<true>(values, defined, count, heights);
    else ExtremesOfPairs<false>(values, defined, count, heights);
    return;
  }
  const double* value = values;
  const bool* isDefined = defined;
  for (std::size_t k = 0; k < count; ++k) {
    double best = 0;
    bool found = false;
    for (std::size_t i = 0; i < samples; ++i, ++value, ++isDefined)
      if (*isDefined) {
        if (rule.SumKind == skUpper) TakeBest<true>(*value, best, found);
        else TakeBest<false>(*value, best, found);
      }
    heights[k] = best;
  }
}

} // namespace

void SubintervalHeights(const THeightRule& rule, const double* ends, std::size_t count, double* heights,
                        TRandomGenerator& random, TBlockScratch* scratch) {
  const bool extreme = rule.SumKind == skUpper || rule.SumKind == skLower;
  const std::size_t perBlock = TBlockScratch::BlockSize / (extreme ? static_cast<std::size_t>(rule.SamplesPerPart) : 1);
  for (std::size_t from = 0; from < count; from += perBlock) {
    const std::size_t part = std::min(perBlock, count - from);
    BlockOfHeights(rule, ends + from, part, heights + from, random, scratch);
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
