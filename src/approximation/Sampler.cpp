/*
 * Reduces each subinterval to one height and the heights to the value of the sum.
 * SubintervalHeight picks points by Task.SumKind, evaluates them through EvalAt and adds the
 * height to Task.SumTotal, which SumValue scales at the end. The total and the random seed carry
 * over between calls, so the order of subintervals matters.
 */
#include "approximation/Sampler.h"

#include <cmath>
#include <span>

#include "expression/ExprEngine.h"

long double TRandomGenerator::Next() {
  Seed = Seed * 134775813u + 1u; // unsigned arithmetic wraps mod 2^32
  return static_cast<long double>(Seed) / 4294967296.0L;
}

// Both ends count as samples, so 2 means the ends alone; a count of 1 would make SubintervalHeight
// divide by 0.
std::int32_t SamplesForPartCount(std::int64_t n) {
  if (n < 20) return 5;
  if (n <= 100) return 3;
  return 2;
}

// A fault and a value beyond the double range both return 0; only failed tells them from a true
// zero.
double TSampler::EvalAt(double x, bool& failed) {
  Task.XValue = x;
  failed = false;
  long double result;
  TFaultKind kind;
  if (!Engine.TryEvaluate(std::span<const long double>(&Task.XValue, 1), result, kind)) {
    failed = true;
    return 0;
  }
  // Rounding to double overflows exactly when the rounded value is infinite.
  const double value = static_cast<double>(result);
  if (!std::isfinite(value)) {
    failed = true;
    return 0;
  }
  return value;
}

double TSampler::SubintervalHeight(double left, double right, std::int32_t& HeightNonNegative) {
  double height = 0;
  bool failed;
  switch (Task.SumKind) {
  case skUpper:
  case skLower: {
    const bool upper = Task.SumKind == skUpper;
    const std::int32_t samples = Task.SamplesPerPart;
    const double step = static_cast<double>((static_cast<long double>(right) - left) / (samples - 1));
    // Accumulate instead of recomputing from left: the last point is this running sum.
    double point = left;
    bool found = false;
    for (std::int32_t i = 0; i < samples; ++i) {
      const double value = EvalAt(point, failed);
      // The first defined value is taken whatever its size: compared with the initial 0, an upper
      // sum over -3 and -5 would give 0, not -3.
      if (!failed && (!found || (upper ? value > height : value < height))) {
        height = value;
        found = true;
      }
      point = static_cast<double>(static_cast<long double>(point) + step);
    }
    break;
  }
  case skMidpoint: {
    const double point = static_cast<double>((static_cast<long double>(left) + right) * 0.5L);
    height = EvalAt(point, failed);
    break;
  }
  case skRandom: {
    // One draw per call, whether the point turns out defined or not.
    const long double r = Random.Next();
    const double point = static_cast<double>(r * (static_cast<long double>(right) - left) + left);
    height = EvalAt(point, failed);
    break;
  }
  default: break;
  }
  HeightNonNegative = height >= 0 ? 1 : 0;
  Task.SumTotal = static_cast<double>(static_cast<long double>(Task.SumTotal) + height);
  return height;
}

// The common width is factored out: [0; 2] with 4 parts and a total of 10 gives 5.
long double SumValue(const TTaskState& task) {
  return (static_cast<long double>(task.IntervalB) - task.IntervalA) * task.SumTotal /
         static_cast<long double>(task.PartCount);
}
