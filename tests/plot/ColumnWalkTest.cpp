#include "plot/ColumnWalk.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "sums/PartitionEnds.h"

namespace {

TViewState ViewWith(std::int32_t scale, std::int32_t left) {
  TViewState view;
  ResetView(view);
  view.XPixPerUnit = scale;
  view.XLeft = left;
  return view;
}

// Walks the running right ends of a partition as the bar stage does and checks, at every
// end, that the walk reports a change of column exactly where ColumnOf changes.
void ExpectWalkMatchesColumnOf(const TViewState& view, double a, double b, std::int64_t n) {
  const long double width = (static_cast<long double>(b) - a) / static_cast<long double>(n);
  TColumnWalk walk(view, a, width >= 0);
  std::int64_t column = ColumnOf(view, a);
  ASSERT_EQ(walk.Column(), column);
  std::int64_t changes = 0;
  const bool agreed = TPartitionEnds(a, width).ForEach(n, [&](std::int64_t k, double right) {
    const std::int64_t expected = ColumnOf(view, right);
    if (walk.Leaves(right) != (expected != column)) {
      ADD_FAILURE() << "scale " << view.XPixPerUnit << " [" << a << "; " << b << "] n " << n << " k " << k;
      return false;
    }
    if (walk.Leaves(right)) {
      walk.Advance(right);
      column = expected;
      ++changes;
      EXPECT_EQ(walk.Column(), expected);
    }
    return true;
  });
  if (!agreed) return;
  if (view.XPixPerUnit != 0 && a != b && n > 1 && std::abs(b - a) * std::abs(view.XPixPerUnit) > 4 * n) {
    EXPECT_GT(changes, 0);  // the case did exercise the search
  }
}

TEST(ColumnWalkTest, ReportsEveryChangeOfColumnAlongAPartition) {
  const struct { std::int32_t Scale, Left; double A, B; std::int64_t N; } Cases[] = {
      {62, -5, 0, 2, 1000},            // several ends per column
      {62, -5, 0, 2, 4},               // several columns per end
      {62, -5, 0, 2, 248},             // ends on the half pixels, some on a threshold itself
      {62, -5, -1, 0, 124},
      {2, 0, 0, 100, 400},             // ends exactly on x.25, x.5 and x.75 of a unit
      {62, -5, 2, 0, 777},             // walking leftwards
      {-3, -5, -4, 7, 500},            // a negative scale: columns fall as x grows
      {-3, -5, 7, -4, 501},
      {31, -10, -1e300, 1e300, 64},    // saturated columns at both ends
      {62, -5, -3.5e7, 3.5e7, 333},    // beyond the 32-bit columns
      {62, -5, 1e15, 1e15 + 64, 300},  // one double step spans several pixels
      {62, -5, 1e-300, 1e-299, 50},    // all on one column
      {32768, -32768, -32768, -32767.99, 1000},
      {1, 32768, 32768, 32770, 7},
      {0, -640, -640, 640, 100},       // scale 0: every end on column MarginX
      {62, -5, 1.5, 1.5, 10},          // a = b
  };
  for (const auto& c : Cases) ExpectWalkMatchesColumnOf(ViewWith(c.Scale, c.Left), c.A, c.B, c.N);
}

TEST(ColumnWalkTest, ThresholdIsTheFirstDoubleOnAnotherColumn) {
  const struct { std::int32_t Scale, Left; double X; bool Increasing; } Cases[] = {
      {62, -5, 0, true},    {62, -5, 0, false},   {62, -5, 3.0 / 124, true}, {-3, -5, 1, true},
      {7, 100, -1e-310, true}, {62, -5, 1e17, true}, {62, -5, -1e17, false}, {32768, -32768, 5.5, true},
  };
  for (const auto& c : Cases) {
    const TViewState view = ViewWith(c.Scale, c.Left);
    const TColumnWalk walk(view, c.X, c.Increasing);
    const double threshold = walk.Threshold();
    ASSERT_FALSE(std::isnan(threshold)) << c.X;
    const double before = std::nextafter(threshold, c.Increasing ? -INFINITY : INFINITY);
    EXPECT_NE(ColumnOf(view, threshold), walk.Column()) << c.X;
    EXPECT_EQ(ColumnOf(view, before), walk.Column()) << c.X;
    EXPECT_TRUE(c.Increasing ? threshold > c.X : threshold < c.X) << c.X;
    EXPECT_TRUE(walk.Leaves(threshold)) << c.X;
    EXPECT_FALSE(walk.Leaves(before)) << c.X;
  }
}

TEST(ColumnWalkTest, NoThresholdWhereTheColumnNeverChanges) {
  const TViewState flat = ViewWith(0, -640);
  EXPECT_TRUE(std::isnan(TColumnWalk(flat, 3, true).Threshold()));
  const TViewState view = ViewWith(62, -5);
  const TColumnWalk top(view, 1e300, true);  // saturated at the top already
  EXPECT_TRUE(std::isnan(top.Threshold()));
  EXPECT_FALSE(top.Leaves(std::numeric_limits<double>::infinity()));
  const TColumnWalk bottom(view, -std::numeric_limits<double>::infinity(), false);
  EXPECT_FALSE(bottom.Leaves(-std::numeric_limits<double>::infinity()));
}

// The first position beyond a column some pixels ahead, as the bar stage asks for it at the
// edges of the plot: that position lies beyond the column and the double before it does not.
TEST(ColumnWalkTest, FirstBeyondAFarColumnIsTheFirstDoublePastIt) {
  const struct { std::int32_t Scale, Left; double X; bool Increasing; std::int64_t Ahead; } Cases[] = {
      {62, -5, 0, true, 500},      {62, -5, 0, false, -700},      {-3, -5, 1, true, -40},
      {62, -5, -1e6, true, 61000000},  {62, -5, 1e6, false, -61000000},   {32768, -32768, 5.5, true, 1000},
      {62, -5, 2.5, true, 1},      {62, -5, 2.5, true, 0},
  };
  for (const auto& c : Cases) {
    const TViewState view = ViewWith(c.Scale, c.Left);
    const TColumnWalk walk(view, c.X, c.Increasing);
    const std::int64_t column = walk.Column() + c.Ahead;
    const double found = walk.FirstBeyond(column);
    ASSERT_FALSE(std::isnan(found)) << c.X;
    const double before = std::nextafter(found, c.Increasing ? -INFINITY : INFINITY);
    const bool grows = (c.Scale > 0) == c.Increasing;
    auto beyond = [&](double x) { return grows ? ColumnOf(view, x) > column : ColumnOf(view, x) < column; };
    EXPECT_TRUE(beyond(found)) << c.X << " " << c.Ahead;
    EXPECT_FALSE(beyond(before)) << c.X << " " << c.Ahead;
  }
  EXPECT_EQ(TColumnWalk(ViewWith(62, -5), 1, true).FirstBeyond(TColumnWalk(ViewWith(62, -5), 1, true).Column()),
            TColumnWalk(ViewWith(62, -5), 1, true).Threshold());
  // Beyond the largest column there is nothing.
  EXPECT_TRUE(std::isnan(TColumnWalk(ViewWith(62, -5), 1, true).FirstBeyond(std::numeric_limits<std::int64_t>::max())));
}

}  // namespace
