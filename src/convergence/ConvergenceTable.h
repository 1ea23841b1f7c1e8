#pragma once
// The table of the window "Konvergenz": for the task in the four fields one row per
// n = 2, 4, 8, ... with the four partition sums exactly as the result lines show them after the
// sum buttons, their difference Obersumme - Untersumme and each sum's distance to the
// integral; and from the rows each kind's measured order of convergence.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sums/PartitionSum.h"
#include "sums/TaskState.h"

// Largest n of the window's table: 2^20.
inline constexpr std::int64_t ConvergenceLargestPartCount = std::int64_t{1} << 20;

// The n of a table up to largest: the powers of two from 2 up to the largest one not above
// largest, then largest itself where it is no power of two (1000: 2, 4, ..., 512, 1000);
// none below 2.
std::vector<std::int64_t> ConvergencePartCounts(std::int64_t largest);

struct TConvergenceTask {
  std::string Term;  // decimal-point form, as TTaskState::Term
  double A = 0;
  double B = 0;
  std::int64_t Largest = ConvergenceLargestPartCount;
  std::optional<long double> Integral;  // none: it does not exist or could not be determined
  long double IntegralBound = 0;        // how far Integral may lie from the true integral
};

struct TConvergenceRow {
  std::int64_t PartCount = 0;
  // By kind, Sums[skUpper - 1] ... Sums[skRandom - 1]; each Value or Overflow in a complete row.
  std::array<TPartitionSum, 4> Sums{};
  // Obersumme - Untersumme, the 80-bit difference of the two values; none where one overflowed.
  std::optional<long double> Difference;
  // |value - Integral| in 80 bits by kind; none without an integral or where the sum overflowed.
  std::array<std::optional<long double>, 4> Distances{};
  // By kind: the distance stands clear of what the rounding of the total and the integral can
  // make of it, 4 * (n * 2^-53 * Magnitude + IntegralBound + 2^-52 * |Integral|).
  std::array<bool, 4> Meaningful{};

  const TPartitionSum& Sum(TSumKind kind) const { return Sums[static_cast<std::size_t>(kind - 1)]; }
};

struct TConvergenceTable {
  std::vector<TConvergenceRow> Rows;  // the complete rows, in the order of n
  bool Cancelled = false;
};

// Computes the rows in the order of n on the calling thread, the heights of each sum on
// threads threads, the caller's included (0: one per core), and hands each row to rowDone (if
// set, on the calling thread) as soon as it is complete. The term is compiled once from
// task.Term apart from any other engine. The random sums draw from a generator of their own,
// started at seed 0 for every row. cancel (nullptr: never) is read after every chunk of every
// sum; once it is set the table ends with the rows completed before. Touches nothing but its
// arguments. Throws std::bad_alloc when memory runs out.
TConvergenceTable ComputeConvergenceTable(const TConvergenceTask& task,
                                          const std::function<void(const TConvergenceRow&)>& rowDone = {},
                                          const std::atomic<bool>* cancel = nullptr, std::int32_t threads = 0);

// The measured order of convergence of a kind: p in |distance| ~ C / n^p, the negated
// least-squares slope of ln |distance| against ln n over the rows where the distance is
// meaningful; none with fewer than three such rows.
std::optional<double> ConvergenceOrder(const std::vector<TConvergenceRow>& rows, TSumKind kind);
