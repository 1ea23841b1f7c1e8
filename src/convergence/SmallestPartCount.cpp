#include "convergence/SmallestPartCount.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// The flag the sums read: raised when the caller cancels or when the time limit has passed.
// A watcher thread mirrors the caller's flag, since the sums read only one.
class TStopFlag {
public:
  TStopFlag(const std::atomic<bool>* cancel, std::chrono::milliseconds limit) : Cancel(cancel) {
    // Without a limit the sums read the caller's flag itself.
    if (limit.count() <= 0) return;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    Watcher = std::thread([this, deadline] {
      std::unique_lock lock(Mutex);
      while (!Finished) {
        if (Cancel && Cancel->load()) {
          Raised = true;
          return;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
          TimedOut = true;
          Raised = true;
          return;
        }
        Wake.wait_for(lock, std::chrono::milliseconds(2));
      }
    });
  }
  ~TStopFlag() {
    {
      std::lock_guard lock(Mutex);
      Finished = true;
    }
    Wake.notify_all();
    if (Watcher.joinable()) Watcher.join();
  }
  TStopFlag(const TStopFlag&) = delete;
  TStopFlag& operator=(const TStopFlag&) = delete;

  const std::atomic<bool>* Flag() const { return Watcher.joinable() ? &Raised : Cancel; }
  bool TimeIsUp() const { return TimedOut; }

private:
  const std::atomic<bool>* Cancel;
  std::atomic<bool> Raised{false};
  std::atomic<bool> TimedOut{false};
  std::mutex Mutex;
  std::condition_variable Wake;
  bool Finished = false;
  std::thread Watcher;
};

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
  const TStopFlag stop(cancel, task.TimeLimit);
  auto below = [&](long double difference) { return std::fabs(difference) < task.Tolerance; };
  // Where the limit ends the search: the smallest n tested below the tolerance, or else the
  // largest one tested.
  auto timedOut = [&] {
    answer.Outcome = TToleranceOutcome::TimedOut;
    answer.TimeLimitSeconds = std::chrono::duration<double>(task.TimeLimit).count();
    answer.Monotone = FallsSteadily(answer.Tested);
    answer.PartCount = 0;
    for (const auto& [n, difference] : answer.Tested) {
      const bool reaches = below(difference);
      if (answer.PartCount == 0 || (reaches && (!answer.Reached || n < answer.PartCount)) ||
          (!reaches && !answer.Reached && n > answer.PartCount)) {
        answer.Reached = answer.Reached || reaches;
        answer.PartCount = n;
        answer.Difference = difference;
      }
    }
    return answer;
  };
  // The difference at n, kept and reported; false when the search has to end there.
  auto test = [&](std::int64_t n, long double& difference) {
    // A cancel heard between two n ends the search before the next, as the sums would.
    const TDifferenceAt at = cancel && cancel->load() ? TDifferenceAt{TSumOutcome::Cancelled, 0}
                                                      : DifferenceAt(term, task, n, stop.Flag(), threads);
    if (at.Outcome == TSumOutcome::Value) {
      difference = at.Value;
      answer.Tested.emplace_back(n, difference);
      if (tested) tested(n, difference);
      return true;
    }
    answer.Outcome = at.Outcome == TSumOutcome::Overflow ? TToleranceOutcome::Overflow : TToleranceOutcome::Cancelled;
    answer.PartCount = at.Outcome == TSumOutcome::Overflow ? n : 0;
    return false;
  };
  // The end of a search that test stopped: the limit's answer unless a sum overflowed or the
  // caller cancelled.
  auto stopped = [&] {
    return answer.Outcome == TToleranceOutcome::Cancelled && stop.TimeIsUp() ? timedOut() : answer;
  };

  // Doubling: above is the last n whose difference is not below, 0 while there is none.
  std::int64_t above = 0, n = 2;
  long double atAbove = 0, atN = 0;
  for (;;) {
    if (!test(n, atN)) return stopped();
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
    if (!test(middle, atMiddle)) return stopped();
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
