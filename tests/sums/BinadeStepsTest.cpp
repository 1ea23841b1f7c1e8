// Running totals counted in steps of one binade against the 80-bit unit one height after the
// other: where the steps are taken, every total has the unit's bits, ties on a midpoint
// included; totals that could leave the binade and heights that are not finite or too large
// refuse them.

#include "sums/BinadeSteps.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/RandomTotals.h"

namespace {

double OnTheUnit(double total, double height) {
  return static_cast<double>(static_cast<long double>(total) + height);
}

// The totals from total on with steps, where TotalsFollowSteps takes them; empty where not.
std::vector<double> TotalsInSteps(double total, const std::vector<double>& heights) {
  std::int32_t exponent;
  if (!BinadeOf(total, exponent)) return {};
  std::vector<std::int64_t> groups(heights.size() / TBinadeSteps::GroupSize + 1), corrections(heights.size());
  std::vector<std::int32_t> ties(heights.size());
  const TBinadeSteps counted =
      CountBinadeSteps(heights.data(), static_cast<std::int64_t>(heights.size()), exponent, groups.data(), ties.data());
  TStepTotals inSteps;
  if (!TotalsFollowSteps(total, heights.data(), counted, groups.data(), ties.data(), corrections.data(), inSteps))
    return {};
  std::vector<double> totals;
  for (std::size_t k = 0; k < heights.size(); ++k) totals.push_back(inSteps.At(static_cast<std::int64_t>(k)));
  return totals;
}

std::vector<double> TotalsOnTheUnit(double total, const std::vector<double>& heights) {
  std::vector<double> totals;
  for (const double height : heights) totals.push_back(total = OnTheUnit(total, height));
  return totals;
}

// Totals of both signs all over the range, next to a binade's edges or anywhere in it, with
// runs of small heights, heights a whole number of steps plus a little, and heights on a
// midpoint (where the total's parity decides) or one 80-bit step beside it.
TEST(BinadeStepsTest, TakenStepsGiveTheUnitsTotalsBitForBit) {
  std::mt19937_64 generator(270103);
  std::uniform_real_distribution<double> signedUnit(-1.0, 1.0), offset(-0.49, 0.49);
  std::uniform_int_distribution<int> exponent(-960, 1020), ratio(1, 60), length(1, 2000), steps(-30000, 30000);
  int taken = 0, takenWithMidpoints = 0;
  const int runs = 4000;
  for (int i = 0; i < runs; ++i) {
    const auto [e, total, sign, u] = RandomStartNearBinadeEdges(generator, i, exponent);
    const int r = ratio(generator);
    std::vector<double> heights(static_cast<std::size_t>(length(generator)));
    // Every other run has heights on a midpoint or an 80-bit step beside it here and there.
    const bool nearMidpoint = i % 2 == 1;
    for (double& h : heights) {
      if (generator() % 2 != 0)
        h = std::ldexp(signedUnit(generator), e - r);
      else
        h = (static_cast<double>(steps(generator)) + offset(generator)) * u;
      if (i % 11 == 0) h = std::fabs(h) * sign;  // steadily towards the next binade
    }
    if (nearMidpoint) {
      for (int m = 0; m < 5; ++m) {
        const double beside = generator() % 3 == 0 ? 0 : (generator() % 2 != 0 ? 0x1p-11 : -0x1p-11);
        heights[generator() % heights.size()] = (static_cast<double>(steps(generator)) + 0.5 + beside) * u;
      }
    }
    const std::vector<double> inSteps = TotalsInSteps(total, heights);
    if (inSteps.empty()) continue;
    ++taken;
    if (nearMidpoint) ++takenWithMidpoints;
    const std::vector<double> expected = TotalsOnTheUnit(total, heights);
    for (std::size_t k = 0; k < heights.size(); ++k)
      ASSERT_EQ(std::bit_cast<std::uint64_t>(inSteps[k]), std::bit_cast<std::uint64_t>(expected[k]))
          << std::hexfloat << "run " << i << " from " << total << ", height " << k << " = " << heights[k];
  }
  // Many runs stay inside their binade (about a quarter here), with midpoints as well: the
  // shortcut is not refused across the board.
  EXPECT_GT(taken, runs / 5);
  EXPECT_GT(takenWithMidpoints, runs / 10);
}

TEST(BinadeStepsTest, RefusedWhereTheTotalCouldLeaveTheBinadeOrAHeightDoesNotCount) {
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* Why;
    double Total;
    std::vector<double> Heights;
    bool Taken;
  } Cases[] = {
      {"ordinary heights well inside", 1000, {0.0151, 0.0225, -0.00125}, true},
      {"a negative total", -1000, {-0.015, 0.0225}, true},
      {"up to a step below the upper edge", 1024 - 0x1p-42, {0x1p-43}, true},
      {"onto the upper edge", 1024 - 0x1p-42, {0x1p-42}, false},
      {"onto the lower edge", 512 + 0x1p-43, {-0x1p-43}, false},
      {"back and forth across the lower edge", 512 + 0x1p-40, {-0x1p-39, 0x1p-39}, false},
      {"a tie from an even total: stays", 1000, {0x1p-44}, true},
      {"a tie from an odd total: up", 1000 + 0x1p-43, {0x1p-44}, true},
      {"a negative tie from an odd total", -1000 - 0x1p-43, {-0x1p-44}, true},
      {"ties one after the other", 1000, {0x1p-44, 0x1p-44, 0x1p-44, -0x1p-44, 0x1p-7 + 0x1p-44}, true},
      {"a tie of the 80-bit rounding: to even", 1000, {0x1p-44 + 0x1p-56}, true},
      {"a height an 80-bit step off a midpoint", 1000, {0x1p-44 + 0x1p-55, -0x1p-44 - 0x1p-55}, true},
      {"a height far below a step", 1000, {0x1p-100, -0x1p-90}, true},
      {"a height too large for steps", 1000, {0.07, -0.07}, false},
      {"an infinite height", 1000, {inf}, false},
      {"a NaN height", 1000, {std::nan("")}, false},
      {"a zero total", 0, {1.0}, false},
      {"a subnormal total", 0x1p-1070, {0x1p-1074}, false},
      {"an infinite total", inf, {1.0}, false},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Why);
    const std::vector<double> inSteps = TotalsInSteps(c.Total, c.Heights);
    ASSERT_EQ(!inSteps.empty(), c.Taken);
    if (c.Taken) {
      EXPECT_EQ(inSteps, TotalsOnTheUnit(c.Total, c.Heights));
    }
  }
}

// Steps counted in one binade say nothing about a total in another.
TEST(BinadeStepsTest, StepsOfAnotherBinadeAreRefused) {
  const std::vector<double> heights = {1.5, 2.5};
  std::vector<std::int64_t> groups(1);
  std::vector<std::int32_t> ties(heights.size());
  std::vector<std::int64_t> corrections(heights.size());
  const TBinadeSteps counted = CountBinadeSteps(heights.data(), 2, 20, groups.data(), ties.data());
  TStepTotals inSteps;
  EXPECT_TRUE(TotalsFollowSteps(1500000, heights.data(), counted, groups.data(), ties.data(), corrections.data(), inSteps));
  EXPECT_EQ(inSteps.At(1), 1500004);
  EXPECT_FALSE(TotalsFollowSteps(3000000, heights.data(), counted, groups.data(), ties.data(), corrections.data(), inSteps));
  EXPECT_FALSE(TotalsFollowSteps(700000, heights.data(), counted, groups.data(), ties.data(), corrections.data(), inSteps));
}

} // namespace
