/*
 * Checks the elementary functions on 80-bit long doubles against constants loaded by the x87 unit,
 * exact values and the math library. Edge inputs come first in most tests, because the functions
 * answer them with 0, an infinity or a NaN instead of throwing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "expression/ElementaryFunctions.h"

namespace {

using namespace Elementary;

// Compares the 10 bytes that hold the value, since the padding after them is indeterminate. Unlike
// ==, this tells -0 from 0.
bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

TEST(ElementaryFunctions, ConstantsAreTheOnesTheUnitLoads) {
  long double log2e, pi;
  asm("fldl2e" : "=t"(log2e));
  asm("fldpi" : "=t"(pi));
  EXPECT_TRUE(SameBits(Log2E, log2e));
  EXPECT_TRUE(SameBits(HalfPi, pi / 2));
  EXPECT_TRUE(SameBits(Two63, std::ldexp(1.0L, 63)));
}

TEST(ElementaryFunctions, ArgumentsBeyondTheUnitsReduction) {
  const long double big = std::ldexp(1.0L, 63);
  // Neighbours just under 2^63 are 0.5 apart, so this is 2^63 - 0.5.
  const long double below = std::nextafter(big, 0.0L);
  EXPECT_EQ(Sin(big), 0.0L);
  EXPECT_EQ(Cos(-big), 0.0L);
  EXPECT_EQ(Sin(HUGE_VALL), 0.0L);
  EXPECT_TRUE(std::isnan(Tan(big)));
  EXPECT_TRUE(std::isnan(Tan(-HUGE_VALL)));
  // Below the bound the argument is reduced: a value in [-1; 1], not 0.
  EXPECT_NE(Sin(below), 0.0L);
  EXPECT_LE(Abs(Sin(below)), 1.0L);
  EXPECT_FALSE(std::isnan(Tan(below)));
}

TEST(ElementaryFunctions, ExpFollowsTheSplitIntoIntegerAndFraction) {
  EXPECT_EQ(Exp(0), 1.0L);
  EXPECT_EQ(Exp(12000), HUGE_VALL);
  EXPECT_EQ(Exp(-12000), 0.0L);
  EXPECT_EQ(Exp(1e4000L), HUGE_VALL); // k beyond every exponent, f = 0
  EXPECT_EQ(Exp(-1e4000L), 0.0L);
  EXPECT_TRUE(std::isnan(Exp(HUGE_VALL))); // f = inf - inf
  EXPECT_TRUE(std::isnan(Exp(-HUGE_VALL)));
  // -11390 * log2 e is about -16432, between the smallest normal exponent -16382 and the smallest
  // subnormal -16445; -11400 gives about -16447 and rounds to 0.
  EXPECT_GT(Exp(-11390), 0.0L); // a subnormal result
  EXPECT_LT(Exp(-11390), LDBL_MIN);
  EXPECT_EQ(Exp(-11400), 0.0L);
  // Rounding u = t * log2 e to 64 bits costs about |u| units of 2^-64 in the result.
  for (long double t : {-700.25L, -1.0L, -1e-10L, 1e-10L, 0.5L, 1.0L, 2.0L, 11356.0L}) {
    const double tolerance = (1 + std::fabs(static_cast<double>(t * Log2E))) * 0x1p-63;
    // The quotient and the subtraction stay in long double; narrowing earlier would bury the error
    // under double rounding.
    EXPECT_NEAR(static_cast<double>(Exp(t) / expl(t) - 1), 0.0, tolerance) << static_cast<double>(t);
  }
}

TEST(ElementaryFunctions, LogarithmAndRoot) {
  EXPECT_EQ(Ln(1), 0.0L);
  EXPECT_EQ(Ln(0), -HUGE_VALL);
  EXPECT_TRUE(std::isnan(Ln(-1)));
  EXPECT_EQ(Sqrt(0.25L), 0.5L);
  EXPECT_TRUE(std::isnan(Sqrt(-1e-30L)));
  EXPECT_NEAR(static_cast<double>(Ln(10) / logl(10) - 1), 0.0, 1e-18);
}

TEST(ElementaryFunctions, PowersAboveTheSequentialBound) {
  EXPECT_EQ(PowerInt(2, 1030), std::ldexp(1.0L, 1030)); // exact either way
  EXPECT_EQ(PowerInt(-1, (1LL << 62) + 1), -1.0L);
  EXPECT_EQ(PowerInt(-2, 3), -8.0L);
  // 3^40 is below 2^64, so the 64-bit significand holds it exactly.
  EXPECT_EQ(PowerInt(3, 40), 12157665459056928801.0L);
}

} // namespace
