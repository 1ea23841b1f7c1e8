#include "sums/PartitionSum.h"

#include <cmath>

#include "sums/ParallelHeights.h"
#include "sums/PassTotals.h"

namespace {

// The sum of |heights[k]| in four independent chains, so the additions overlap.
double SumOfMagnitudes(const double* heights, std::int64_t count) {
  double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
  std::int64_t k = 0;
  for (; k + 4 <= count; k += 4) {
    s0 += std::fabs(heights[k]);
    s1 += std::fabs(heights[k + 1]);
    s2 += std::fabs(heights[k + 2]);
    s3 += std::fabs(heights[k + 3]);
  }
  for (; k < count; ++k) s0 += std::fabs(heights[k]);
  return (s0 + s1) + (s2 + s3);
}

bool Requested(const std::atomic<bool>* cancel) { return cancel && cancel->load(std::memory_order_relaxed); }

} // namespace

TPartitionSum ComputePartitionSum(const TSumTask& task, TRandomGenerator& random, const std::atomic<bool>* cancel,
                                  std::int32_t threads) {
  TPartitionSum sum;
  const std::int64_t n = task.PartCount;
  if (n <= 0) return sum;
  if (Requested(cancel)) {
    sum.Outcome = TSumOutcome::Cancelled;
    return sum;
  }
  const long double difference = static_cast<long double>(task.B) - task.A;
  // The width as the bar stage forms it: the ends are its running sums, not a + k * width.
  const long double width = difference / static_cast<long double>(n);
  // What the pass's stage 2 and TSampler::Rule give for this n and kind.
  const THeightRule rule{task.Program, task.Kind, SamplesForPartCount(n)};
  // The cancel flag stops the heights inside a chunk too, so an expensive term stops as fast.
  THeightControl control;
  control.Cancel = cancel;
  TPassTotals totals(rule, task.A, width, n, random, threads > 0 ? threads : DefaultHeightThreads(), 0.0, control);
  long double magnitude = 0;
  std::int64_t done = 0;
  TPassTotals::TChunk chunk;
  while (totals.Next(chunk)) {
    magnitude += SumOfMagnitudes(chunk.Heights, chunk.Added);
    if (chunk.Added < chunk.Count) {
      sum.Outcome = TSumOutcome::Overflow;
      done = chunk.First + chunk.Added + 1;  // the overflowing height was drawn and computed
      break;
    }
    done = chunk.First + chunk.Count;
  }
  // Next ends before the last chunk only when the cancel flag stopped it.
  if (sum.Outcome == TSumOutcome::Value && done < n) sum.Outcome = TSumOutcome::Cancelled;
  totals.Finish(done);
  sum.SumTotal = totals.Total();
  TTaskState state;
  state.IntervalA = task.A;
  state.IntervalB = task.B;
  state.PartCount = n;
  state.SumTotal = sum.SumTotal;
  sum.Value = SumValue(state);
  sum.Magnitude = std::fabs(difference) * magnitude / static_cast<long double>(n);
  return sum;
}
