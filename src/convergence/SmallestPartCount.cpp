#include "convergence/SmallestPartCount.h"

#include <algorithm>
#include <cmath>

#include "sums/PartitionSum.h"
#include "sums/TermProgram.h"
#include "platform/FloatEnvironment.h"

namespace {

// Obersumme - Untersumme at n as the result lines show the two sums.
struct TDifferenceAt {
  TSumOutcome Outcome = TSumOutcome::Value;
  long double Value = 0;
};

TDifferenceAt DifferenceAt(const TTermProgram& term, const TToleranceTask& task, std::int64_t n,
                           const std::atomic<bool>* cancel, std::int32_t threads) {
  TRandomGenerator unused;  // the upper and lower sums draw nothing
  const TPartitionSum upper = ComputePartitionSum({term.Program(), task.A, task.B, n, skUpper}, unused, cancel, threads);
  if (upper.Outcome != TSumOutcome::Value) return {upper.Outcome, 0};
  const TPartitionSum lower = ComputePartitionSum({term.Program(), task.A, task.B, n, skLower}, unused, cancel, threads);
  if (lower.Outcome != TSumOutcome::Value) return {lower.Outcome, 0};
  return {TSumOutcome::Value, upper.Value - lower.Value};
}

bool FallsSteadily(std::vector<std::pair<std::int64_t, long double>> tested) {
  std::sort(tested.begin(), tested.end());
  for (std::size_t i = 1; i < tested.size(); ++i)
    if (std::fabs(tested[i].second) > std::fabs(tested[i - 1].second)) return false;
  return true;
}

} // namespace

TToleranceAnswer SmallestPartCount(const TToleranceTask& task,
                                   const std::function<void(std::int64_t n, long double difference)>& tested,
                                   const std::atomic<bool>* cancel, std::int32_t threads) {
  EnsureFloatEnvironment();
  TToleranceAnswer answer;
  // No difference lies below a tolerance of 0 or less (nor below NaN).
  if (!(task.Tolerance > 0) || task.Largest < 2) {
    answer.Outcome = TToleranceOutcome::NotReached;
    return answer;
  }
  const TTermProgram term(task.Term);
  // The difference at n, kept and reported; false when the search has to end there.
  auto test = [&](std::int64_t n, long double& difference) {
    const TDifferenceAt at = DifferenceAt(term, task, n, cancel, threads);
    if (at.Outcome != TSumOutcome::Value) {
      answer.Outcome = at.Outcome == TSumOutcome::Overflow ? TToleranceOutcome::Overflow : TToleranceOutcome::Cancelled;
      answer.PartCount = at.Outcome == TSumOutcome::Overflow ? n : 0;
      return false;
    }
    difference = at.Value;
    answer.Tested.emplace_back(n, difference);
    if (tested) tested(n, difference);
    return true;
  };
  auto below = [&](long double difference) { return std::fabs(difference) < task.Tolerance; };

  // Doubling: above is the last n whose difference is not below, 0 while there is none.
  std::int64_t above = 0, n = 2;
  long double atAbove = 0, atN = 0;
  for (;;) {
    if (!test(n, atN)) return answer;
    if (below(atN)) break;
    if (n >= task.Largest) {
      answer.Outcome = TToleranceOutcome::NotReached;
      answer.PartCount = n;
      answer.Difference = atN;
      answer.Monotone = FallsSteadily(answer.Tested);
      return answer;
    }
    above = n;
    atAbove = atN;
    n = n > task.Largest / 2 ? task.Largest : 2 * n;
  }
  // Bisection: the difference at above is not below the tolerance, that at n is.
  while (above != 0 && n - above > 1) {
    const std::int64_t middle = above + (n - above) / 2;
    long double atMiddle;
    if (!test(middle, atMiddle)) return answer;
    if (below(atMiddle)) {
      n = middle;
      atN = atMiddle;
    } else {
      above = middle;
      atAbove = atMiddle;
    }
  }
  answer.Outcome = TToleranceOutcome::Found;
  answer.PartCount = n;
  answer.Difference = atN;
  if (above != 0) answer.DifferenceBefore = atAbove;
  answer.Monotone = FallsSteadily(answer.Tested);
  return answer;
}
