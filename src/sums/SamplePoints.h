#pragma once
// The sample points of one subinterval [left; right], each formed as the sums of the 80-bit
// unit rounded to doubles, with plain double arithmetic wherever that gives the same bits.
// Why this is exact: docs/exactness.md, "Sample points in double precision".

#include <bit>
#include <cstdint>

// True when the double sum a + b is exact. Then it equals the 80-bit sum rounded to a
// double, bit for bit, and the x87 unit is not needed.
inline bool SumIsExact(double a, double b, double s) { return s - a == b && s - b == a; }

// Whether two doubles are the same number with the same sign: what a term is evaluated at.
inline bool SameBits(double x, double y) { return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y); }

// The distance of the sample points of an upper or lower sum: (right - left) / (s - 1) in 80
// bits, rounded to a double.
inline double SampleStep(double left, double right, std::int32_t samples) {
  const long double difference = static_cast<long double>(right) - left;
  // Dividing by 2 or 4 is an exact scaling, so the product is the quotient bit for bit.
  long double quotient;
  switch (samples - 1) {
  case 1: quotient = difference; break;
  case 2: quotient = difference * 0.5L; break;
  case 4: quotient = difference * 0.25L; break;
  default: quotient = difference / (samples - 1); break;
  }
  return static_cast<double>(quotient);
}

// The sample point after point: the 80-bit sum with step, rounded to a double.
inline double NextSample(double point, double step) {
  const double next = point + step;
  return SumIsExact(point, step, next) ? next : static_cast<double>(point + static_cast<long double>(step));
}

// The second of two sample points, left + (right - left). Where that difference is exact in
// double precision (as it is for the ends of a fine partition away from zero), the sum is
// exact as well and equals right, so neither needs the x87 unit.
inline double SecondOfTwo(double left, double right) {
  const double step = right - left;
  if (SumIsExact(right, -left, step)) return left + step;
  return static_cast<double>(left + static_cast<long double>(static_cast<double>(static_cast<long double>(right) - left)));
}

inline double MidpointOf(double left, double right) {
  return static_cast<double>((static_cast<long double>(left) + right) * 0.5L);
}

inline double RandomPointOf(long double r, double left, double right) {
  return static_cast<double>(r * (static_cast<long double>(right) - left) + left);
}
