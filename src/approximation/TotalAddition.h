#pragma once
// The running total of a partition sum: total + height in 80 bits, rounded to a double.
// That chain runs once per subinterval and nothing overlaps it, so its latency is what a
// long pass waits for: the double addition takes a third of the x87 round trip through
// memory, and it gives the same bits unless the 80-bit sum lies on a midpoint between two
// doubles.

#include <cmath>

// The same addition on the x87 unit; throws EEvalError (TFaultKind::Overflow) where the
// rounding overflows, as it does beyond the double range.
double AddToSumTotalOnTheUnit(double total, double height);

// total + height in 80 bits, rounded to a double; throws EEvalError (TFaultKind::Overflow)
// where that rounding overflows.
inline double AddToSumTotal(double total, double height) {
  const double sum = total + height;
  // sum + error is the exact sum (TwoSum, exact for finite operands and a finite sum).
  const double back = sum - total;
  const double error = (total - (sum - back)) + (height - back);
  if (error == 0) return sum;  // exact, so every rounding of it gives sum
  // |error| is at most half the gap from sum to its neighbour on error's side; the gap
  // below a power of two is half the one above it, so |sum| * 2^-54 never exceeds that
  // half-gap. An error clearly below it keeps the 80-bit sum (within 2^-11 of a gap of
  // sum) off the midpoint, where the second rounding could go the other way, and then both
  // roundings give sum. Sums near the subnormal range, infinities and NaN take the unit.
  constexpr double Margin = 0x1p-54 * (1 - 0x1p-9);
  const double magnitude = std::fabs(sum);
  if (magnitude >= 0x1p-900 && magnitude <= 0x1p1023 && std::fabs(error) < magnitude * Margin) return sum;
  return AddToSumTotalOnTheUnit(total, height);
}
