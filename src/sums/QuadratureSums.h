#pragma once
// The trapezoid sum ("Sehnentrapezregel") and Simpson's rule ("Keplersche Fassregel") on the
// partition of the bars: f at the same ends x_0 = a, x_1, ..., x_n that the partition sums
// use (TPartitionEnds), each subinterval's height added to the running total as the sums add
// theirs (80-bit addition rounded to a double), the value (b - a) * total / n in 80 bits.
//   trapezoid: the height over [x_(k-1); x_k] is (f(x_(k-1)) + f(x_k)) / 2;
//   Simpson (n even): both subintervals of [x_(2j); x_(2j+2)] have the height
//                     (f(x_(2j)) + 4 f(x_(2j+1)) + f(x_(2j+2))) / 6,
// each formed in 80 bits and rounded to a double. A value of f that is undefined counts as 0,
// as at the midpoints. Why this is the plain loop: docs/exactness.md, "Trapezoid and Simpson".

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "sums/PartitionSum.h"

class TExprProgram;

struct TQuadratureSums {
  TPartitionSum Trapezoid;
  std::optional<TPartitionSum> Simpson;  // none for odd n
};

// Both sums of the partition of [a; b] into n parts (n >= 1); the values of f are computed once
// for both. cancel (nullptr: never) is read after every block of points; once it is set both
// come back Cancelled.
TQuadratureSums ComputeQuadratureSums(const std::shared_ptr<const TExprProgram>& program, double a, double b,
                                      std::int64_t n, const std::atomic<bool>* cancel = nullptr);
