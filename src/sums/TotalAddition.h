#pragma once
// The running total of a partition sum: total + height in 80 bits, rounded to a double.
// That chain runs once per subinterval and nothing overlaps it, so its latency is what a
// long pass waits for: the double addition takes a third of the x87 round trip through
// memory, and it gives the same bits unless the 80-bit sum lies on a midpoint between two
// doubles.

#include <cmath>
#include <cstdint>

#include <immintrin.h>

// The same addition on the x87 unit; infinite where the rounding overflows.
inline double SumOnTheUnit(double total, double height) {
  return static_cast<double>(static_cast<long double>(total) + height);
}

// total + height in 80 bits, rounded to a double, where the plain double addition gives
// exactly that (true, sum set); false where only the unit can tell.
inline bool SumInDoublePrecision(double total, double height, double& sum) {
  sum = total + height;
  // sum + error is the exact sum (TwoSum, exact for finite operands and a finite sum).
  const double back = sum - total;
  const double error = (total - (sum - back)) + (height - back);
  // An error clearly below half the gap of sum's binade [2^e, 2^(e+1)) keeps the 80-bit sum
  // off the midpoints around sum, so both roundings give sum; a NaN error (an infinite or
  // NaN sum) takes the unit. 2^e is sum's exponent bits alone, masked in the vector register
  // that holds sum.
  // Why this is exact: docs/exactness.md, "Double-precision total".
  constexpr double Margin = 0x1p-53 * (1 - 0x1p-9);
  const __m128d exponentBits = _mm_castsi128_pd(_mm_set1_epi64x(0x7FF0000000000000));
  const double binade = _mm_cvtsd_f64(_mm_and_pd(_mm_set_sd(sum), exponentBits));
  return std::fabs(error) < binade * Margin;
}

// total + height in 80 bits, rounded to a double; infinite where that rounding overflows,
// as it does beyond the double range.
inline double SumTotalQuietly(double total, double height) {
  double sum;
  if (SumInDoublePrecision(total, height, sum)) [[likely]] return sum;
  return SumOnTheUnit(total, height);
}

// Whether the sum of a finite total and a height overflowed the double range.
inline bool Overflowed(double total, double sum) { return std::isinf(sum) && std::isfinite(total); }

// The running totals total + heights[0], + heights[1], ... into totals, each added as
// SumTotalQuietly adds it, until all count are added or one overflows the double range;
// gives how many were added. The total stays in a register throughout: this chain is what
// a long compute pass waits for.
inline std::int64_t AddRunningTotals(double total, const double* heights, std::int64_t count, double* totals) {
  for (std::int64_t k = 0; k < count; ++k) {
    double sum;
    if (!SumInDoublePrecision(total, heights[k], sum)) [[unlikely]] {
      sum = SumOnTheUnit(total, heights[k]);
      if (Overflowed(total, sum)) return k;
    }
    total = sum;
    totals[k] = total;
  }
  return count;
}
