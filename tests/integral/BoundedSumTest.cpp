// The quadratures' result type on its own: the carried remainder keeps the exact sum, and the
// radius bounds what the value and carry may lie from the exact result of the same operations.

#include <gtest/gtest.h>

#include <cmath>

#include "integral/BoundedSum.h"

namespace {

// The exact value the sum stands for, in quadruple precision (113 bits hold every sum here).
__float128 Held(const TBoundedSum& s) { return static_cast<__float128>(s.Value) + static_cast<__float128>(s.Carry); }

long double Distance(const TBoundedSum& s, __float128 exact) {
  const __float128 d = Held(s) - exact;
  return static_cast<long double>(d < 0 ? -d : d);
}

TEST(BoundedSumTest, AdditionsKeepTheirRoundingErrorsExactly) {
  TBoundedSum s = TBoundedSum(1) + TBoundedSum(0x1p-80L, 0);
  EXPECT_EQ(s.Value, 1);  // the small part is lost in the value ...
  s = s - TBoundedSum(1);
  EXPECT_EQ(s.Value, 0);
  EXPECT_EQ(s.Carry, 0x1p-80L);  // ... and kept in the carry
  EXPECT_EQ(abs(s), 0x1p-80L);
}

// A few hundred weighted terms, as a quadrature forms them: the value with its carry lies
// within the radius of the exact sum of the exact products, and far closer than plain sums.
TEST(BoundedSumTest, TheRadiusBoundsTheErrorOfWeightedSums) {
  TBoundedSum s;
  __float128 exact = 0;
  long double plain = 0;
  for (int k = 1; k <= 300; ++k) {
    const long double value = 1.0L / k, weight = (k % 2 ? 1 : -1) * std::sqrt(static_cast<long double>(k));
    s += TBoundedSum(value, 0) * weight;
    exact += static_cast<__float128>(value) * static_cast<__float128>(weight);
    plain += value * weight;
  }
  EXPECT_LE(Distance(s, exact), s.Radius);
  EXPECT_GT(s.Radius, 0);
  EXPECT_LT(s.Radius, 1e-15L);
  const __float128 plainError = static_cast<__float128>(plain) - exact;
  EXPECT_LE(Distance(s, exact), static_cast<long double>(plainError < 0 ? -plainError : plainError));
}

// Errors that the values bring with them add up in the radius.
TEST(BoundedSumTest, TheValuesOwnRadiiAreCarriedOn) {
  const TBoundedSum s = TBoundedSum(2, 0.5L) * 3 + TBoundedSum(1, 0.25L);
  EXPECT_EQ(s.Value, 7);
  EXPECT_GE(s.Radius, 1.75L);
  EXPECT_LT(s.Radius, 1.75L + 1e-15L);
}

} // namespace
