#pragma once
// The value of one partition sum exactly as a compute pass stores it in SumTotal and shows it
// in the result line, without drawing anything: the same partition ends, the same sample
// count, the same heights in chunks on all cores and the same running total.

#include <atomic>
#include <cstdint>
#include <memory>

#include "sums/Sampler.h"
#include "sums/TaskState.h"

class TExprProgram;

// How a partition sum ended.
enum class TSumOutcome {
  Value,      // all n heights added
  Overflow,   // a height carried the total beyond the double range: the pass's "Gleitkommaüberlauf"
  Cancelled,  // the cancel flag was set
};

// What a partition sum depends on.
struct TSumTask {
  std::shared_ptr<const TExprProgram> Program;  // the compiled term; none: every point undefined
  double A = 0;                           // IntervalA
  double B = 0;                           // IntervalB
  std::int64_t PartCount = 0;             // n, at least 1
  TSumKind Kind = skUpper;                // skUpper ... skRandom
};

struct TPartitionSum {
  TSumOutcome Outcome = TSumOutcome::Value;
  // The total of the heights as SumTotal holds it: of all n, or of those before the
  // overflowing one, or of those added before the cancel.
  double SumTotal = 0;
  // (b - a) * SumTotal / n in 80 bits, as SumValue gives it and the result line shows it;
  // meaningful with the outcome Value.
  long double Value = 0;
  // |b - a| * (sum of |height|) / n: the sum of |f|. Adding each height to the total rounds by
  // at most 2^-53 of that total, so Value lies within n * 2^-53 * Magnitude of the exact sum
  // of the same heights.
  long double Magnitude = 0;
};

// The sum of task's kind; random is the generator the random kind draws from (the pass's own,
// or a fresh one) and is left where the pass leaves it. The heights are computed on threads
// threads, the caller's included (0: one per core); the result is the same for every count.
// cancel (nullptr: never) stops the heights within about a millisecond, inside a
// chunk too. Throws std::bad_alloc when the chunks find no memory.
TPartitionSum ComputePartitionSum(const TSumTask& task, TRandomGenerator& random,
                                  const std::atomic<bool>* cancel = nullptr, std::int32_t threads = 0);
