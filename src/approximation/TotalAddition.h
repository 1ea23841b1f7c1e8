#pragma once
// The running total of a partition sum: total + height in 80 bits, rounded to a double.
// That chain runs once per subinterval and nothing overlaps it, so its latency is what a
// long pass waits for: the double addition takes a third of the x87 round trip through
// memory, and it gives the same bits unless the 80-bit sum lies on a midpoint between two
// doubles.

#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/FloatFault.h"

// The same addition on the x87 unit; infinite where the rounding overflows.
inline double SumOnTheUnit(double total, double height) {
  return static_cast<double>(static_cast<long double>(total) + height);
}

// total + height in 80 bits, rounded to a double; infinite where that rounding overflows,
// as it does beyond the double range.
inline double SumTotalQuietly(double total, double height) {
  const double sum = total + height;
  // sum + error is the exact sum (TwoSum, exact for finite operands and a finite sum).
  const double back = sum - total;
  const double error = (total - (sum - back)) + (height - back);
  // |error| is at most half the gap from sum to its neighbour on error's side, at most
  // 2^(e - 53) for sum in [2^e, 2^(e+1)). An error clearly below that keeps the 80-bit sum
  // (within 2^-11 of a gap of sum) off the midpoint above or below sum, where the second
  // rounding could go the other way, and then both roundings give sum. Below a power of two
  // the gap is half as wide, but a tie on that midpoint goes to the power of two, to sum.
  // Sums near the subnormal range, infinities and NaN take the unit. One branch, taken
  // almost always: an exact sum (error 0) is no special case the predictor would have to learn.
  constexpr double Margin = 0x1p-53 * (1 - 0x1p-9);
  const double magnitude = std::fabs(sum);
  const double binade = std::bit_cast<double>(std::bit_cast<std::uint64_t>(magnitude) & 0x7FF0000000000000u);
  if ((std::fabs(error) < binade * Margin) & (magnitude >= 0x1p-900) & (magnitude <= 0x1p1023)) return sum;
  return SumOnTheUnit(total, height);
}

// Whether the sum of a finite total and a height overflowed the double range.
inline bool Overflowed(double total, double sum) { return std::isinf(sum) && std::isfinite(total); }

// SumTotalQuietly that throws EEvalError (TFaultKind::Overflow) where the rounding overflows.
inline double AddToSumTotal(double total, double height) {
  const double sum = SumTotalQuietly(total, height);
  if (Overflowed(total, sum)) RaiseFault(TFaultKind::Overflow);
  return sum;
}
