#include "sums/TotalAddition.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FloatFault.h"
#include "support/SequentialSum.h"
#include "support/RandomTotals.h"

namespace {

// The definition: the 80-bit sum on the unit, rounded to a double.
double OnTheUnit(double total, double height) {
  return static_cast<double>(static_cast<long double>(total) + height);
}

void ExpectSameBits(double total, double height) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(AddToSumTotal(total, height)),
            std::bit_cast<std::uint64_t>(OnTheUnit(total, height)))
      << std::hexfloat << total << " + " << height;
}

// Sums whose 80-bit rounding lands on a midpoint between two doubles, where the double
// addition alone rounds the other way, next to ordinary, exact and signed-zero sums.
TEST(TotalAdditionTest, DoubleRoundingOnAMidpointIsKept) {
  const struct {
    double Total, Height, Expected;
  } Cases[] = {
      {1.0, 0x1p-53 + 0x1p-65, 1.0},                        // the double sum is 1 + 2^-52
      {2.0, -(0x1p-53 + 0x1p-65), 2.0},                     // below a power of two
      {-1.0, -(0x1p-53 + 0x1p-65), -1.0},
      {1e15, 0.0625 + 0x1p-24, 1e15},
      {1.0, 0x1p-53, 1.0},                                  // an exact tie: to even
      {2.0, -(0x1p-53 - 0x1p-65), 2.0},                     // a tie below a power of two
      {1.0 + 0x1p-52, 0x1p-53, 1.0 + 0x1p-51},
      {0.1, 0.2, OnTheUnit(0.1, 0.2)},
      {-0.0, -0.0, -0.0},
      {0.0, -0.0, 0.0},
      {0x1p-1074, 0x1p-1074, 0x1p-1073},                    // subnormal, exact
      {1e300, 1e300, 2e300},
  };
  for (const auto& c : Cases) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(AddToSumTotal(c.Total, c.Height)), std::bit_cast<std::uint64_t>(c.Expected))
        << std::hexfloat << c.Total << " + " << c.Height;
    ExpectSameBits(c.Total, c.Height);
  }
}

// Heights near half a gap of the total's neighbourhood, where the two roundings part most
// often, and heights of every other size, over totals of every size.
TEST(TotalAdditionTest, AgreesWithTheUnitBitForBit) {
  std::mt19937_64 generator(20261216);
  std::uniform_real_distribution<double> unit(1.0, 2.0);
  std::uniform_int_distribution<int> exponent(-1000, 1000), tiny(-1022, -1000), shift(-70, 5), nudge(-1 << 12, 1 << 12);
  for (int i = 0; i < 400000; ++i) {
    // Every fourth total a power of two, where the gap below is half the gap above.
    const double mantissa = i % 16 < 4 ? 1.0 : unit(generator);
    // Every seventh total just above the subnormal range, where the bound itself rounds.
    const int power = i % 7 == 3 ? tiny(generator) : exponent(generator);
    const double total = std::ldexp(mantissa, power) * (i % 3 == 0 ? -1 : 1);
    double height;
    if (i % 2 == 0) {
      const double halfGap = std::fabs(total - std::nextafter(total, i % 4 == 0 ? 0.0 : HUGE_VAL)) / 2;
      height = (i % 8 < 4 ? 1 : -1) * (halfGap + std::ldexp(halfGap, -11) * nudge(generator) / 4096.0);
    } else {
      height = std::ldexp(unit(generator), std::ilogb(total) + shift(generator)) * (i % 5 == 0 ? -1 : 1);
    }
    ExpectSameBits(total, height);
    if (HasFailure()) return;
  }
}

TEST(TotalAdditionTest, BeyondTheDoubleRangeIsAnOverflow) {
  EXPECT_THROW(AddToSumTotal(1.7e308, 1e308), EEvalError);
  EXPECT_THROW(AddToSumTotal(-1.7e308, -1e308), EEvalError);
  EXPECT_EQ(AddToSumTotal(1.7e308, -1e308), OnTheUnit(1.7e308, -1e308));
}

// Long runs of heights added at once, as a compute pass adds a chunk, against the unit one
// height after the other: totals of both signs and many sizes, runs that start next to a
// binade's edge or cross it, and heights whose 80-bit sum lies exactly on a midpoint between
// two doubles (where the parity of the total decides) or one 80-bit step beside it.
TEST(TotalAdditionTest, RunsOfHeightsAgreeWithTheUnitOneAfterAnother) {
  std::mt19937_64 generator(250103);
  std::uniform_real_distribution<double> signedUnit(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-880, 880), ratio(14, 60), length(1, 1200), steps(-3000, 3000);
  for (int i = 0; i < 3000; ++i) {
    const auto [e, total, sign, u] = RandomStartNearBinadeEdges(generator, i, exponent);
    const int r = ratio(generator);
    std::vector<double> heights(static_cast<std::size_t>(length(generator)));
    // Every fourth run has large heights too, which move the total across binades.
    const std::uint64_t families = i % 4 == 3 ? 4 : 3;
    for (double& h : heights) {
      switch (generator() % families) {
      case 0: h = std::ldexp(signedUnit(generator), e - r); break;                         // anything small
      case 1: h = (static_cast<double>(steps(generator)) + 0.5) * u; break;                 // on a midpoint
      case 2: h = (static_cast<double>(steps(generator)) + 0.5) * u + 0x1p-11 * u * (generator() % 2 ? 1 : -1); break;
      default: h = std::ldexp(signedUnit(generator), e - 2); break;                          // large: crosses edges
      }
      if (i % 11 == 0) h = std::fabs(h) * sign;  // steadily towards the next binade
    }
    std::vector<double> totals(heights.size(), -1.0);
    const std::int64_t added = AddRunningTotals(total, heights.data(), static_cast<std::int64_t>(heights.size()), totals.data());
    ASSERT_EQ(added, static_cast<std::int64_t>(heights.size()));
    double expected = total;
    for (std::size_t k = 0; k < heights.size(); ++k) {
      expected = OnTheUnit(expected, heights[k]);
      ASSERT_EQ(std::bit_cast<std::uint64_t>(totals[k]), std::bit_cast<std::uint64_t>(expected))
          << std::hexfloat << "run " << i << " from " << total << ", height " << k << " = " << heights[k];
    }
  }
}

} // namespace
