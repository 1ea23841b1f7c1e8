// The table of the window "Konvergenz": which rows it has, that every sum in it is what the
// main window shows after the sum button for that n, that its random sums start afresh in
// every row, the differences, the distances, the measured orders and the cancel.

#include "convergence/ConvergenceTable.h"

#include <atomic>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "convergence/ConvergenceText.h"
#include "platform/FloatFault.h"
#include "plot/PlotFixture.h"
#include "plot/RecordingCanvas.h"

namespace {

constexpr TSumKind Kinds[] = {skUpper, skLower, skMidpoint, skRandom};

TConvergenceTask ExpTask(std::int64_t largest) {
  return {.Term = "exp(x)", .A = 0, .B = 1, .Largest = largest, .Integral = std::expm1(1.0L)};
}

TEST(ConvergenceTable, PartCountsArePowersOfTwoAndTheLargestN) {
  const std::int64_t P = std::int64_t{1} << 20;
  const struct {
    std::int64_t Largest;
    std::vector<std::int64_t> Counts;
  } Cases[] = {
      {1, {}},                      // the n field takes nothing below 2
      {2, {2}},
      {3, {2, 3}},
      {8, {2, 4, 8}},
      {1000, {2, 4, 8, 16, 32, 64, 128, 256, 512, 1000}},
  };
  for (const auto& c : Cases) EXPECT_EQ(ConvergencePartCounts(c.Largest), c.Counts) << c.Largest;
  const std::vector<std::int64_t> window = ConvergencePartCounts(ConvergenceLargestPartCount);
  ASSERT_EQ(window.size(), 20u);
  EXPECT_EQ(window.front(), 2);
  EXPECT_EQ(window.back(), P);
  const std::vector<std::int64_t> largest = ConvergencePartCounts(2147483647);
  ASSERT_EQ(largest.size(), 31u);
  EXPECT_EQ(largest[29], std::int64_t{1} << 30);
  EXPECT_EQ(largest[30], 2147483647);
}

TEST(ConvergenceTable, EverySumIsWhatTheResultLineShowsForThatN) {
  const struct {
    const char* Term;
    double A, B;
    std::int64_t Largest;
  } Cases[] = {
      {"exp(x)", 0, 1, 64},
      {"4-x^2", 0, 2, 100},                 // 100 itself: three samples, no power of two
      {"1/x", -1, 1, 3 * 16384 + 77},       // several chunks, undefined at 0
      {"1e308*x", 0, 1, 8},                 // overflows from n = 4 on in the upper sum
  };
  for (const auto& c : Cases) {
    const TConvergenceTable table =
        ComputeConvergenceTable({.Term = c.Term, .A = c.A, .B = c.B, .Largest = c.Largest, .Integral = std::nullopt});
    EXPECT_FALSE(table.Cancelled);
    ASSERT_EQ(table.Rows.size(), ConvergencePartCounts(c.Largest).size()) << c.Term;
    for (const TConvergenceRow& row : table.Rows) {
      for (const TSumKind kind : Kinds) {
        const std::string where = std::string(c.Term) + " n " + std::to_string(row.PartCount) + " kind " + std::to_string(kind);
        TRecordingCanvas canvas;
        TPlotSetup setup(canvas);
        setup.Task4(c.Term, c.A, c.B, row.PartCount);
        std::string shown;
        try {
          setup.Sum(kind);  // the main window's generator stands at 0 at start-up
          shown = setup.Target.Lines[kind].substr(2);  // without "= "
        } catch (const EEvalError& e) {
          shown = e.what();
        }
        EXPECT_EQ(ConvergenceCellText(row, static_cast<TConvergenceColumn>(static_cast<int>(ccUpper) + kind - 1)), shown) << where;
        EXPECT_EQ(row.Sum(kind).SumTotal, setup.Task.SumTotal) << where;
      }
    }
  }
}

TEST(ConvergenceTable, RandomSumsStartAtSeedZeroInEveryRow) {
  const TConvergenceTable first = ComputeConvergenceTable(ExpTask(256));
  // Another generator drawn from in between changes nothing.
  TRandomGenerator other{12345};
  for (int i = 0; i < 1000; ++i) other.Next();
  const TConvergenceTable second = ComputeConvergenceTable(ExpTask(256));
  ASSERT_EQ(first.Rows.size(), second.Rows.size());
  for (std::size_t i = 0; i < first.Rows.size(); ++i) {
    const std::int64_t n = first.Rows[i].PartCount;
    EXPECT_EQ(first.Rows[i].Sum(skRandom).SumTotal, second.Rows[i].Sum(skRandom).SumTotal) << n;
    // Each row alone, as a table of one row with that n, from a fresh generator.
    const TConvergenceTable alone = ComputeConvergenceTable(ExpTask(n));
    EXPECT_EQ(alone.Rows.back().Sum(skRandom).SumTotal, first.Rows[i].Sum(skRandom).SumTotal) << n;
  }
}

TEST(ConvergenceTable, DifferenceAndDistancesComeFromTheShownValues) {
  const TConvergenceTask task = ExpTask(16);
  const TConvergenceTable table = ComputeConvergenceTable(task);
  for (const TConvergenceRow& row : table.Rows) {
    ASSERT_TRUE(row.Difference);
    EXPECT_EQ(*row.Difference, row.Sum(skUpper).Value - row.Sum(skLower).Value);
    for (const TSumKind kind : Kinds) {
      const auto& distance = row.Distances[kind - 1];
      ASSERT_TRUE(distance);
      EXPECT_EQ(*distance, std::fabs(row.Sum(kind).Value - *task.Integral));
      EXPECT_TRUE(row.Meaningful[kind - 1]);
    }
  }
  // exp is increasing: the upper sum lies above the integral by about (e - 1) / (2n).
  EXPECT_NEAR(static_cast<double>(*table.Rows.back().Distances[skUpper - 1]), std::expm1(1.0) / 32, 2e-3);
}

TEST(ConvergenceTable, WithoutAnIntegralThereAreNoDistancesAndNoOrders) {
  TConvergenceTask task = ExpTask(64);
  task.Integral.reset();
  const TConvergenceTable table = ComputeConvergenceTable(task);
  for (const TConvergenceRow& row : table.Rows)
    for (const TSumKind kind : Kinds) {
      EXPECT_FALSE(row.Distances[kind - 1]);
      EXPECT_FALSE(row.Meaningful[kind - 1]);
    }
  for (const TSumKind kind : Kinds) EXPECT_FALSE(ConvergenceOrder(table.Rows, kind));
}

TEST(ConvergenceTable, AnOverflowedSumHasNoDifferenceAndNoDistance) {
  const TConvergenceTable table =
      ComputeConvergenceTable({.Term = "1e308*x", .A = 0, .B = 1, .Largest = 4, .Integral = 5e307L});
  ASSERT_EQ(table.Rows.size(), 2u);
  // n = 2: heights up to 1e308 on two subintervals, no total beyond the double range.
  EXPECT_TRUE(table.Rows[0].Difference);
  // n = 4: the upper total 2.5e308 and the midpoint total 2e308 overflow, the lower 1.5e308 not.
  const TConvergenceRow& row = table.Rows[1];
  EXPECT_EQ(row.Sum(skUpper).Outcome, TSumOutcome::Overflow);
  EXPECT_EQ(row.Sum(skLower).Outcome, TSumOutcome::Value);
  EXPECT_EQ(row.Sum(skMidpoint).Outcome, TSumOutcome::Overflow);
  EXPECT_FALSE(row.Difference);
  EXPECT_FALSE(row.Distances[skUpper - 1]);
  EXPECT_TRUE(row.Distances[skLower - 1]);
}

// The orders of the classroom: 1 for the upper and lower sums of a monotone function, 2 for
// the midpoint sum of a smooth one, where the rows that rounding dominates are left out.
TEST(ConvergenceTable, MeasuredOrdersOfExpOnZeroToOne) {
  const TConvergenceTable table = ComputeConvergenceTable(ExpTask(ConvergenceLargestPartCount));
  ASSERT_EQ(table.Rows.size(), 20u);
  const struct { TSumKind Kind; double Order; double Tolerance; } Cases[] = {
      {skUpper, 1, 0.01}, {skLower, 1, 0.01}, {skMidpoint, 2, 0.01},
      {skRandom, 1.5, 0.3},  // about n^-1.5 in the mean: n errors of size n^-2 with random signs
  };
  for (const auto& c : Cases) {
    const std::optional<double> order = ConvergenceOrder(table.Rows, c.Kind);
    ASSERT_TRUE(order) << c.Kind;
    EXPECT_NEAR(*order, c.Order, c.Tolerance) << c.Kind;
  }
  // The midpoint distance of 2^20, about 0.07 / n^2 = 6.5e-14, lies within the rounding of the
  // total, about n * 2^-53 * 1.72 = 2e-10: it does not count.
  EXPECT_FALSE(table.Rows.back().Meaningful[skMidpoint - 1]);
  EXPECT_TRUE(table.Rows.back().Meaningful[skUpper - 1]);
}

TEST(ConvergenceTable, OrdersNeedThreeMeaningfulRows) {
  // The midpoint sum of a linear function is exact up to rounding: no order.
  const TConvergenceTable table =
      ComputeConvergenceTable({.Term = "2*x+1", .A = 0, .B = 1, .Largest = 1024, .Integral = 2});
  EXPECT_FALSE(ConvergenceOrder(table.Rows, skMidpoint));
  EXPECT_NEAR(*ConvergenceOrder(table.Rows, skUpper), 1, 1e-6);
  // Rows 2 and 4 alone are too few.
  const std::vector<TConvergenceRow> two(table.Rows.begin(), table.Rows.begin() + 2);
  EXPECT_FALSE(ConvergenceOrder(two, skUpper));
}

TEST(ConvergenceTable, IntegralBoundMakesDistancesBelowItMeaningless) {
  TConvergenceTask task = ExpTask(64);
  task.IntegralBound = 1e-3L;
  const TConvergenceTable table = ComputeConvergenceTable(task);
  for (const TConvergenceRow& row : table.Rows)
    EXPECT_EQ(row.Meaningful[skMidpoint - 1], *row.Distances[skMidpoint - 1] > 4e-3L) << row.PartCount;
}

TEST(ConvergenceTable, RowsArriveOneByOneAndACancelKeepsTheCompleteOnes) {
  std::atomic<bool> cancel{false};
  std::vector<std::int64_t> arrived;
  const TConvergenceTable table = ComputeConvergenceTable(
      ExpTask(ConvergenceLargestPartCount),
      [&](const TConvergenceRow& row) {
        arrived.push_back(row.PartCount);
        if (row.PartCount == 8) cancel = true;
      },
      &cancel);
  EXPECT_TRUE(table.Cancelled);
  EXPECT_EQ(arrived, (std::vector<std::int64_t>{2, 4, 8}));
  ASSERT_EQ(table.Rows.size(), 3u);
  EXPECT_EQ(table.Rows.back().PartCount, 8);

  cancel = true;
  const TConvergenceTable none = ComputeConvergenceTable(ExpTask(64), {}, &cancel);
  EXPECT_TRUE(none.Cancelled);
  EXPECT_TRUE(none.Rows.empty());
}

} // namespace
