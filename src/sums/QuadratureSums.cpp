#include "sums/QuadratureSums.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "expression/ExprProgram.h"
#include "sums/PartitionEnds.h"
#include "sums/TotalAddition.h"

namespace {

// A running total of heights as a partition sum keeps it, with the sum of magnitudes.
class TRunningTotal {
public:
  // Adds the height of one subinterval; false where the total would leave the double range,
  // which keeps it as before the addition, as a partition sum's overflow does.
  bool Add(double height) {
    const double total = SumOnTheUnit(FTotal, height);
    if (!std::isfinite(total)) return false;
    FTotal = total;
    FMagnitude += std::fabs(static_cast<long double>(height));
    return true;
  }
  double Total() const { return FTotal; }

  TPartitionSum Finish(TSumOutcome outcome, double a, double b, std::int64_t n) const {
    TPartitionSum sum;
    sum.Outcome = outcome;
    sum.SumTotal = FTotal;
    const long double difference = static_cast<long double>(b) - a;
    sum.Value = difference * FTotal / static_cast<long double>(n);
    sum.Magnitude = std::fabs(difference) * FMagnitude / static_cast<long double>(n);
    return sum;
  }

private:
  double FTotal = 0;
  long double FMagnitude = 0;
};

} // namespace

TQuadratureSums ComputeQuadratureSums(const std::shared_ptr<const TExprProgram>& program, double a, double b,
                                      std::int64_t n, const std::atomic<bool>* cancel) {
  TQuadratureSums sums;
  if (n <= 0) return sums;
  const bool withSimpson = n % 2 == 0;
  const long double width = (static_cast<long double>(b) - a) / static_cast<long double>(n);
  TPartitionEnds ends(a, width);
  std::unique_ptr<TBlockScratch> scratch = program ? std::make_unique<TBlockScratch>(*program) : nullptr;
  constexpr std::size_t Block = TBlockScratch::BlockSize;
  // One more point than a block: the first one repeats the last end of the block before.
  double points[Block + 1];
  double values[Block + 1];
  bool defined[Block + 1];
  points[0] = a;
  std::size_t have = 1;  // points held at the start of the next block
  auto evaluate = [&](std::size_t from, std::size_t count) {
    if (scratch) {
      program->EvaluateBlock(points + from, count, values + from, defined + from, *scratch);
    } else {
      std::fill(values + from, values + from + count, 0.0);
    }
  };
  evaluate(0, 1);
  TRunningTotal trapezoid, simpson;
  bool trapezoidGoes = true, simpsonGoes = withSimpson;
  TSumOutcome trapezoidOutcome = TSumOutcome::Value, simpsonOutcome = TSumOutcome::Value;
  // Simpson's pair waits for its middle and right value; its left one is kept here.
  double pairLeft = values[0];
  double pairMiddle = 0;
  std::int64_t k = 0;  // ends handled
  while (k < n && (trapezoidGoes || simpsonGoes)) {
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      trapezoidOutcome = simpsonOutcome = TSumOutcome::Cancelled;
      break;
    }
    const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(Block, n - k));
    ends.Fill(points + have, static_cast<std::int64_t>(count));
    evaluate(have, count);
    for (std::size_t i = 0; i < count; ++i) {
      const double left = values[have + i - 1], right = values[have + i];
      const std::int64_t index = k + static_cast<std::int64_t>(i) + 1;  // of the right end
      if (trapezoidGoes) {
        const double height = static_cast<double>((static_cast<long double>(left) + right) / 2);
        if (!trapezoid.Add(height)) {
          trapezoidGoes = false;
          trapezoidOutcome = TSumOutcome::Overflow;
        }
      }
      if (!simpsonGoes) continue;
      if (index % 2 == 1) {
        pairMiddle = right;
        continue;
      }
      const long double weighted = static_cast<long double>(pairLeft) + 4.0L * pairMiddle + right;
      const double height = static_cast<double>(weighted / 6);
      pairLeft = right;
      if (!simpson.Add(height) || !simpson.Add(height)) {
        simpsonGoes = false;
        simpsonOutcome = TSumOutcome::Overflow;
      }
    }
    k += static_cast<std::int64_t>(count);
    points[0] = points[have + count - 1];
    values[0] = values[have + count - 1];
    have = 1;
  }
  sums.Trapezoid = trapezoid.Finish(trapezoidOutcome, a, b, n);
  if (withSimpson) sums.Simpson = simpson.Finish(simpsonOutcome, a, b, n);
  return sums;
}
