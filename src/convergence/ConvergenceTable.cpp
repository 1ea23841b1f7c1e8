/*
 * Computes the four partition sums of a term for growing n, measures how far each lies from the
 * integral and fits how fast each kind converges. ComputeConvergenceTable takes its values of n
 * from ConvergencePartCounts and has CompleteRow derive the difference and distances once all four
 * sums of a row are in. ConvergenceOrder then works on such rows and relies on their Meaningful
 * flags.
 */
#include "convergence/ConvergenceTable.h"

#include <cmath>

#include "sums/TermProgram.h"
#include "platform/FloatEnvironment.h"

namespace {

constexpr TSumKind Kinds[] = {skUpper, skLower, skMidpoint, skRandom};

// The difference and the distances of a row whose four sums are in.
void CompleteRow(TConvergenceRow& row, const TConvergenceTask& task) {
  const TPartitionSum& upper = row.Sum(skUpper);
  const TPartitionSum& lower = row.Sum(skLower);
  if (upper.Outcome == TSumOutcome::Value && lower.Outcome == TSumOutcome::Value)
    row.Difference = upper.Value - lower.Value;
  if (!task.Integral) return;
  const long double integral = *task.Integral;
  for (std::size_t k = 0; k < row.Sums.size(); ++k) {
    const TPartitionSum& sum = row.Sums[k];
    if (sum.Outcome != TSumOutcome::Value) continue;
    const long double distance = std::fabs(sum.Value - integral);
    row.Distances[k] = distance;
    const long double rounding = static_cast<long double>(row.PartCount) * 0x1p-53L * sum.Magnitude;
    const long double noise = rounding + std::fabs(task.IntegralBound) + 0x1p-52L * std::fabs(integral);
    // With n = 1024, Magnitude 1 and an exact integral of 0 the noise is 2^-43, so a distance
    // counts only above 2^-41, about 4.5E-13. An overflowed sum never gets here and keeps false.
    row.Meaningful[k] = distance > 4 * noise;
  }
}

} // namespace

std::vector<std::int64_t> ConvergencePartCounts(std::int64_t largest) {
  std::vector<std::int64_t> counts;
  std::int64_t n = 2;
  for (; n <= largest; n *= 2) {
    counts.push_back(n);
    if (n > largest / 2) break;  // the next power of two would pass largest (or overflow)
  }
  // The test for 2 comes first because back() needs a non-empty list. For 1000 the loop ends at
  // 512 and 1000 is added; for 1024 the last power is largest itself and is not repeated.
  if (largest >= 2 && counts.back() != largest) counts.push_back(largest);
  return counts;
}

TConvergenceTable ComputeConvergenceTable(const TConvergenceTask& task,
                                          const std::function<void(const TConvergenceRow&)>& rowDone,
                                          const std::atomic<bool>* cancel, std::int32_t threads) {
  // This thread's control words, as every drawing pass makes sure of them.
  EnsureFloatEnvironment();
  TConvergenceTable table;
  const TTermProgram term(task.Term);
  for (const std::int64_t n : ConvergencePartCounts(task.Largest)) {
    TConvergenceRow row;
    row.PartCount = n;
    for (const TSumKind kind : Kinds) {
      TRandomGenerator random;  // seed 0: every row's random sum is the same for the same task
      const TPartitionSum sum = ComputePartitionSum({term.Program(), task.A, task.B, n, kind}, random, cancel, threads);
      // A row is stored only after its fourth sum, so cancelling drops the started row whole.
      if (sum.Outcome == TSumOutcome::Cancelled) {
        table.Cancelled = true;
        return table;
      }
      row.Sums[static_cast<std::size_t>(kind - 1)] = sum;
    }
    CompleteRow(row, task);
    table.Rows.push_back(row);
    // The reference points into Rows, and a later push_back may move the rows: a receiver that
    // keeps a row must copy it.
    if (rowDone) rowDone(table.Rows.back());
  }
  return table;
}

std::optional<double> ConvergenceOrder(const std::vector<TConvergenceRow>& rows, TSumKind kind) {
  const std::size_t k = static_cast<std::size_t>(kind - 1);
  std::vector<double> x, y;
  for (const TConvergenceRow& row : rows) {
    if (!row.Meaningful[k] || !row.Distances[k]) continue;
    x.push_back(std::log(static_cast<double>(row.PartCount)));
    y.push_back(static_cast<double>(std::log(*row.Distances[k])));  // in 80 bits: far below the doubles
  }
  // Two points would fit any line exactly, and none would make the means divide by zero.
  if (x.size() < 3) return std::nullopt;
  double meanX = 0, meanY = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    meanX += x[i];
    meanY += y[i];
  }
  meanX /= static_cast<double>(x.size());
  meanY /= static_cast<double>(y.size());
  double covariance = 0, variance = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    covariance += (x[i] - meanX) * (y[i] - meanY);
    variance += (x[i] - meanX) * (x[i] - meanX);
  }
  // A distance that quarters whenever n doubles falls by ln 4 per ln 2, a slope of -2, and gives
  // order 2.
  return -covariance / variance;
}
