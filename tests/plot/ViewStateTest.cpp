#include "plot/ViewState.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();

TViewState ResetState() {
  TViewState view;
  ResetView(view);
  return view;
}

// The reset view on the design size, 665 x 665 pixels: both scales 62.
TViewState DesignView() {
  TViewState view = ResetState();
  DeriveScales(view, 665, 665);
  return view;
}

TEST(RoundTest, HalfwayGoesToEvenAndFarValuesSaturate) {
  const struct { long double Value; std::int64_t Expected; } Cases[] = {
      {62.5L, 62},  {63.5L, 64},  {-2.5L, -2}, {97.5L, 98}, {221.5L, 222},
      {0.485L, 0},  {62.1L, 62},  {-0.5L, 0},  {-1.5L, -2}, {31.05L, 31},
      {9223372036854775807.0L, Int64Max},    // the largest value that fits
      {-9223372036854775808.0L, Int64Min},   // the smallest value that fits
      {9223372036854775807.5L, Int64Max},    // halfway above the top: would round to 2^63
      {9223372036854775808.0L, Int64Max},
      {1e300L, Int64Max},
      {-1e300L, Int64Min},
      {std::numeric_limits<long double>::infinity(), Int64Max},
      {-std::numeric_limits<long double>::infinity(), Int64Min},
      {std::numeric_limits<long double>::quiet_NaN(), Int64Min},
  };
  for (const auto& c : Cases) EXPECT_EQ(Round(c.Value), c.Expected) << static_cast<double>(c.Value);
}

TEST(ViewStateTest, ResetGivesTheStartViewWithScales62OnTheDesignSize) {
  TViewState view;
  view.XLeft = 77;
  view.MarginX = 3;
  view.YUnits = 1;
  ResetView(view);
  EXPECT_EQ(view.MarginX, 20);
  EXPECT_EQ(view.XLeft, -5);
  EXPECT_EQ(view.XUnits, 10);
  EXPECT_EQ(view.MarginY, 20);
  EXPECT_EQ(view.YTop, 5);
  EXPECT_EQ(view.YUnits, 10);
  DeriveScales(view, 665, 665);
  EXPECT_EQ(view.XPixPerUnit, 62);
  EXPECT_EQ(view.YPixPerUnit, 62);
  EXPECT_EQ(AxisRowOf(view), 330);
  EXPECT_EQ(AxisColumnOf(view), 330);
}

TEST(ViewStateTest, ScalesRoundHalfwayToEven) {
  const struct { int Width; std::int32_t XUnits; std::int32_t Expected; } Cases[] = {
      {665, 10, 62},  // 62.1
      {669, 10, 62},  // 62.5 goes down to the even 62
      {679, 10, 64},  // 63.5 goes up to the even 64
      {665, 20, 31},  // 31.05, one squeeze
      {665, 1280, 0}, // 0.485, seven squeezes
      {34, 10, -1},   // a plot narrower than its margins gives a negative scale
      {0, 1, -44},
      {2000000000, 1, MaxPixPerUnit},  // held at the bound
  };
  for (const auto& c : Cases) {
    TViewState view = ResetState();
    view.XUnits = c.XUnits;
    DeriveScales(view, c.Width, 665);
    EXPECT_EQ(view.XPixPerUnit, c.Expected) << c.Width << " / " << c.XUnits;
    EXPECT_EQ(view.YPixPerUnit, 62);
  }
}

TEST(ViewStateTest, UnitCountsBelowOneCountAsOne) {
  TViewState view;  // the zero state before the first reset
  DeriveScales(view, 665, 665);
  EXPECT_EQ(view.XPixPerUnit, 661);
  EXPECT_EQ(view.YPixPerUnit, 661);
  EXPECT_EQ(AxisRowOf(view), 0);
  EXPECT_EQ(AxisColumnOf(view), 0);
}

TEST(ViewStateTest, PanStepsAreAQuarterOfTheUnitsAtLeastOne) {
  const struct { std::int32_t Units; std::int32_t Step; } Cases[] = {
      {10, 2}, {20, 5}, {3, 1}, {1, 1}, {7, 1}, {8, 2}, {10240, 2560}};
  for (const auto& c : Cases) {
    TViewState view = ResetState();
    view.XUnits = c.Units;
    view.YUnits = c.Units;
    PanLeft(view);
    EXPECT_EQ(view.XLeft, -5 + c.Step) << c.Units;
    PanRight(view);
    PanRight(view);
    EXPECT_EQ(view.XLeft, -5 - c.Step) << c.Units;
    PanDown(view);
    EXPECT_EQ(view.YTop, 5 + c.Step) << c.Units;
    PanUp(view);
    PanUp(view);
    EXPECT_EQ(view.YTop, 5 - c.Step) << c.Units;
    EXPECT_EQ(view.XUnits, c.Units);
    EXPECT_EQ(view.YUnits, c.Units);
  }
}

TEST(ViewStateTest, StretchHalvesTheUnitsAndTheFarEndOnlyBeyondOne) {
  TViewState view = ResetState();
  const struct { std::int32_t Units, End; } StretchX4[] = {{5, -2}, {2, -1}, {1, -1}, {1, -1}};
  for (const auto& step : StretchX4) {
    StretchX(view);
    EXPECT_EQ(view.XUnits, step.Units);
    EXPECT_EQ(view.XLeft, step.End);
  }
  const struct { std::int32_t Units, End; } StretchY4[] = {{5, 2}, {2, 1}, {1, 1}, {1, 1}};
  for (const auto& step : StretchY4) {
    StretchY(view);
    EXPECT_EQ(view.YUnits, step.Units);
    EXPECT_EQ(view.YTop, step.End);
  }

  view = ResetState();
  view.XLeft = 3;
  StretchX(view);
  EXPECT_EQ(view.XUnits, 5);
  EXPECT_EQ(view.XLeft, 3);  // the left end lies right of -2: it stays

  view = ResetState();
  view.XLeft = -7;
  StretchX(view);
  EXPECT_EQ(view.XLeft, -3);  // div truncates toward zero

  view = ResetState();
  view.XUnits = 1;
  view.XLeft = -8;
  StretchX(view);
  EXPECT_EQ(view.XLeft, -8);  // one unit: not even the end changes
}

TEST(ViewStateTest, SqueezeThenStretchRestoresOnlyAViewWithTheEndAtMostZero) {
  TViewState view = ResetState();
  SqueezeX(view);
  EXPECT_EQ(view.XUnits, 20);
  EXPECT_EQ(view.XLeft, -10);
  DeriveScales(view, 665, 665);
  EXPECT_EQ(view.XPixPerUnit, 31);
  StretchX(view);
  EXPECT_EQ(view.XUnits, 10);
  EXPECT_EQ(view.XLeft, -5);

  view.XLeft = 4;
  SqueezeX(view);
  EXPECT_EQ(view.XUnits, 20);
  EXPECT_EQ(view.XLeft, 8);
  StretchX(view);
  EXPECT_EQ(view.XUnits, 10);
  EXPECT_EQ(view.XLeft, 8);

  SqueezeY(view);
  EXPECT_EQ(view.YUnits, 20);
  EXPECT_EQ(view.YTop, 10);
}

TEST(ViewStateTest, SevenSqueezesGiveScaleZeroAndAllTicksOnOneColumn) {
  TViewState view = ResetState();
  for (int i = 0; i < 7; ++i) SqueezeX(view);
  DeriveScales(view, 665, 665);
  EXPECT_EQ(view.XUnits, 1280);
  EXPECT_EQ(view.XLeft, -640);
  EXPECT_EQ(view.XPixPerUnit, 0);
  EXPECT_EQ(AxisColumnOf(view), 20);
  EXPECT_EQ(ColumnOf(view, 123.0), 20);
  EXPECT_EQ(ColumnOf(view, -1e300), 20);
}

TEST(ViewStateTest, SqueezeOrPanAcrossABoundLeavesTheViewAsItIs) {
  TViewState view = ResetState();
  for (int i = 0; i < 10; ++i) SqueezeX(view);
  EXPECT_EQ(view.XUnits, MaxUnits);
  EXPECT_EQ(view.XLeft, -5120);
  const TViewState atUnitBound = view;
  SqueezeX(view);
  EXPECT_EQ(view.XUnits, atUnitBound.XUnits);
  EXPECT_EQ(view.XLeft, atUnitBound.XLeft);

  view = ResetState();
  view.XLeft = MaxEndValue - 1;
  PanLeft(view);  // step 2 would reach MaxEndValue + 1
  EXPECT_EQ(view.XLeft, MaxEndValue - 1);
  PanRight(view);
  EXPECT_EQ(view.XLeft, MaxEndValue - 3);

  view = ResetState();
  view.YTop = -MaxEndValue / 2 - 1;
  SqueezeY(view);  // the end would cross the bound: the units stay as well
  EXPECT_EQ(view.YTop, -MaxEndValue / 2 - 1);
  EXPECT_EQ(view.YUnits, 10);
  view.YTop = -MaxEndValue / 2;
  SqueezeY(view);
  EXPECT_EQ(view.YTop, -MaxEndValue);
  EXPECT_EQ(view.YUnits, 20);
}

// Any sequence of button presses keeps the counts positive and every product the pass forms
// within 32 bits, for any plot size (the sanitizer build traps a signed overflow).
TEST(ViewStateTest, LongRandomPressSequencesStayWithinTheBounds) {
  void (*const Operations[])(TViewState&) = {PanLeft,  PanRight, StretchX, SqueezeX, PanDown,
                                             PanUp,    StretchY, SqueezeY, ResetView};
  const int Sizes[] = {0, 1, 44, 665, 4000, 100000, 16777215};
  std::mt19937 random(20240601);
  TViewState view = ResetState();
  for (int press = 0; press < 20000; ++press) {
    // Presses of one button in a row reach the bounds; the reset is rare.
    auto operation = Operations[random() % 8];
    if (random() % 200 == 0) operation = ResetView;
    int repeat = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < repeat; ++i) operation(view);
    ASSERT_GE(view.XUnits, MinUnits);
    ASSERT_LE(view.XUnits, MaxUnits);
    ASSERT_GE(view.YUnits, MinUnits);
    ASSERT_LE(view.YUnits, MaxUnits);
    ASSERT_LE(std::abs(view.XLeft), MaxEndValue);
    ASSERT_LE(std::abs(view.YTop), MaxEndValue);
    int size = Sizes[random() % 7];
    DeriveScales(view, size, size);
    const std::int64_t limit = std::numeric_limits<std::int32_t>::max();
    ASSERT_LE(std::abs(std::int64_t{view.XPixPerUnit} * view.XLeft) + view.MarginX, limit);
    ASSERT_LE(std::abs(std::int64_t{view.YPixPerUnit} * view.YTop) + view.MarginY, limit);
    ASSERT_LE(std::abs(std::int64_t{view.XPixPerUnit} * view.XUnits) + view.MarginX, limit);
    ASSERT_LE(std::abs(std::int64_t{view.YPixPerUnit} * view.YUnits) + view.MarginY, limit);
    ASSERT_LE(std::int64_t{view.XUnits} + std::abs(view.XLeft) + 2, limit);
  }
}

TEST(ViewStateTest, ColumnsAndRowsOfTheStartTaskOnTheDesignView) {
  const TViewState view = DesignView();
  const struct { double X; std::int64_t Column; } Columns[] = {
      {0, 330}, {0.5, 361}, {1, 392}, {1.5, 423}, {2, 454}, {-5, 20}, {5, 640}, {0.01, 331},
      {0.008, 330},
      // 3/124 lies a hair below 1.5 pixels right of 330 as a double; the 80-bit steps keep
      // the hair and give 331, where steps in double precision would meet the tie 331.5.
      {3.0 / 124, 331},
  };
  for (const auto& c : Columns) EXPECT_EQ(ColumnOf(view, c.X), c.Column) << c.X;

  const struct { double Y; std::int64_t Row; } Rows[] = {
      {4, 82}, {3.75, 98}, {3, 144}, {1.75, 222}, {0, 330}, {-5, 640},
      {3.9375, 86}, {3.4375, 117}, {2.4375, 179}, {0.9375, 272},
      {3.0 / 124, 329},  // as above: 80-bit steps, not a tie
      {1000, 330 - 62000}, {160, -9590},
  };
  for (const auto& c : Rows) EXPECT_EQ(RowOf(view, c.Y), c.Row) << c.Y;
}

TEST(ViewStateTest, FarValuesMapToSaturatedPositionsWithoutOverflow) {
  TViewState view = DesignView();
  EXPECT_EQ(ColumnOf(view, 1e300), Int64Max);
  EXPECT_EQ(ColumnOf(view, -1e300), Int64Min);
  EXPECT_EQ(RowOf(view, 1e300), Int64Min);
  EXPECT_EQ(RowOf(view, -1e300), Int64Max);
  EXPECT_EQ(ColumnOf(view, 3.4e7), 330 + std::int64_t{62} * 34000000);
  EXPECT_EQ(ColumnOf(view, std::numeric_limits<double>::max()), Int64Max);
  view.YPixPerUnit = -3;  // a plot too small for its margins
  EXPECT_EQ(RowOf(view, 1e300), Int64Max);
}

}  // namespace
