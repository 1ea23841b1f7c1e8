// The view fitted to [a; b]: the classroom cases, the bounds, and the promise that every
// fitted view is one the nine view operations reach from the reset view as well.

#include "plot/FitView.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

constexpr int Design = 665;  // the plot area's side at the design size

TViewState ResetState() {
  TViewState view;
  ResetView(view);
  return view;
}

// The ends (XLeft, or YTop) that the operations of one axis reach from the reset view, for
// each unit count: a breadth-first walk over the real operations.
struct TAxisOperations {
  std::int32_t TViewState::*Units;
  std::int32_t TViewState::*End;
  void (*Operations[4])(TViewState&);
};

std::vector<std::vector<bool>> ReachedEnds(const TAxisOperations& axis) {
  const auto slot = [](std::int32_t end) { return static_cast<std::size_t>(end + MaxEndValue); };
  std::vector<std::vector<bool>> reached(MaxUnits + 1);
  std::deque<TViewState> open{ResetState()};
  const auto note = [&](const TViewState& view) {
    std::vector<bool>& ends = reached[static_cast<std::size_t>(view.*axis.Units)];
    if (ends.empty()) ends.assign(2 * MaxEndValue + 1, false);
    if (ends[slot(view.*axis.End)]) return false;
    ends[slot(view.*axis.End)] = true;
    return true;
  };
  note(open.front());
  while (!open.empty()) {
    const TViewState view = open.front();
    open.pop_front();
    for (auto* operation : axis.Operations) {
      TViewState next = view;
      operation(next);
      if (note(next)) open.push_back(next);
    }
  }
  return reached;
}

// The rule ReachableEnd states is exactly what the operations reach, on both axes.
TEST(FitViewTest, ReachableEndsAreExactlyThoseTheOperationsReach) {
  const TAxisOperations Axes[] = {
      {&TViewState::XUnits, &TViewState::XLeft, {PanLeft, PanRight, StretchX, SqueezeX}},
      {&TViewState::YUnits, &TViewState::YTop, {PanUp, PanDown, StretchY, SqueezeY}},
  };
  for (const TAxisOperations& axis : Axes) {
    const std::vector<std::vector<bool>> reached = ReachedEnds(axis);
    for (std::int32_t units = 1; units <= MaxUnits; ++units) {
      const std::vector<bool>& ends = reached[static_cast<std::size_t>(units)];
      // A count the operations never reach is refused for every end.
      if (ends.empty()) {
        for (std::int32_t end : {-MaxEndValue, -1, 0, 1, 7, MaxEndValue})
          ASSERT_FALSE(ReachableEnd(units, end)) << units << " " << end;
        continue;
      }
      for (std::int32_t end = -MaxEndValue; end <= MaxEndValue; ++end)
        ASSERT_EQ(ReachableEnd(units, end), ends[static_cast<std::size_t>(end + MaxEndValue)]) << units << " " << end;
    }
  }
  EXPECT_FALSE(ReachableEnd(0, 0));
  EXPECT_FALSE(ReachableEnd(10, MaxEndValue + 1));
}

double Exp(double x, bool&) { return std::exp(x); }
double Parabola(double x, bool&) { return 4 - x * x; }
double Square(double x, bool&) { return x * x; }
double Sine(double x, bool&) { return std::sin(x); }
double Minus(double x, bool&) { return -x; }
double Identity(double x, bool&) { return x; }
double Undefined(double, bool& failed) {
  failed = true;
  return 0;
}
// 1/x with the pole the evaluator reports.
double Hyperbola(double x, bool& failed) {
  failed = x == 0;
  return failed ? 0 : 1 / x;
}

TEST(FitViewTest, ClassroomTasksFillThePlot) {
  const struct {
    const char* What;
    double (*F)(double, bool&);
    double A, B;
    std::int32_t XLeft, XUnits, YTop, YUnits;
  } Cases[] = {
      // 62 pixels wide in the start view; fitted, [0; 1] spans the whole scale.
      {"exp(x) on [0; 1]", Exp, 0, 1, 0, 1, 3, 4},
      {"the start task", Parabola, 0, 2, 0, 2, 4, 4},
      {"bounds in either order", Parabola, 2, 0, 0, 2, 4, 4},
      {"sin(x) on [0; pi]", Sine, 0, 3.14159265358979, 0, 4, 1, 1},
      // Eight units need an even end: [-4; 4] holds [-3; 3].
      {"x^2 on [-3; 3]", Square, -3, 3, -4, 8, 9, 10},
      // Below the axis: the range [-3; 0] in four units.
      {"-x on [1; 3]", Minus, 1, 3, 1, 2, 0, 4},
      // 1024 units have ends in steps of 256.
      {"x on [0; 1000]", Identity, 0, 1000, 0, 1024, 1024, 1024},
      // Bounds that are no whole numbers: [0,5; 2,5] needs four units; eight units for
      // [0; 6,25] need an even top.
      {"x^2 on [0,5; 2,5]", Square, 0.5, 2.5, 0, 4, 8, 8},
      // The range [1; 4] centred in four units.
      {"1/x on [1; 4]", Hyperbola, 1, 4, 1, 4, 1, 1},
      // The pole is cut at the 2 % quantile, then narrowed until each of the 40 units has
      // room for its label: the values up to 20 either way.
      {"1/x on [-1; 1]", Hyperbola, -1, 1, -1, 2, 20, 40},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.What);
    const std::optional<TViewState> fitted = FitView(ResetState(), c.A, c.B, Design, Design, c.F);
    ASSERT_TRUE(fitted.has_value());
    EXPECT_EQ(fitted->XLeft, c.XLeft);
    EXPECT_EQ(fitted->XUnits, c.XUnits);
    EXPECT_EQ(fitted->YTop, c.YTop);
    EXPECT_EQ(fitted->YUnits, c.YUnits);
    // The margins are the reset's, the scales derived for the plot area.
    EXPECT_EQ(fitted->MarginX, 20);
    EXPECT_EQ(fitted->MarginY, 20);
    TViewState derived = *fitted;
    DeriveScales(derived, Design, Design);
    EXPECT_EQ(fitted->XPixPerUnit, derived.XPixPerUnit);
    EXPECT_EQ(fitted->YPixPerUnit, derived.YPixPerUnit);
  }
}

TEST(FitViewTest, ExpOnTheUnitIntervalIsTenTimesWiderThanInTheStartView) {
  const std::optional<TViewState> fitted = FitView(ResetState(), 0, 1, Design, Design, Exp);
  ASSERT_TRUE(fitted.has_value());
  EXPECT_EQ(ColumnOf(*fitted, 1) - ColumnOf(*fitted, 0), 621);
  // The graph's top, e, lies inside the height, the x-axis too.
  EXPECT_GE(RowOf(*fitted, std::exp(1.0)), fitted->MarginY);
  EXPECT_LE(AxisRowOf(*fitted), Design - 2);
}

TEST(FitViewTest, UndefinedValuesKeepTheHeightAndFarBoundsGiveNoView) {
  TViewState view = ResetState();
  view.YTop = 8;
  view.YUnits = 20;
  const std::optional<TViewState> undefined = FitView(view, -1, 1, Design, Design, Undefined);
  ASSERT_TRUE(undefined.has_value());
  EXPECT_EQ(undefined->XLeft, -1);
  EXPECT_EQ(undefined->XUnits, 2);
  EXPECT_EQ(undefined->YTop, 8);
  EXPECT_EQ(undefined->YUnits, 20);

  const double NaN = std::numeric_limits<double>::quiet_NaN();
  const double Infinity = std::numeric_limits<double>::infinity();
  const struct {
    double A, B;
  } Far[] = {{0, 1e6}, {-1e6, 0}, {50000, 50001}, {NaN, 1}, {0, NaN}, {0, Infinity}};
  for (const auto& c : Far) EXPECT_FALSE(FitView(view, c.A, c.B, Design, Design, Identity).has_value()) << c.A << " " << c.B;

  // Values beyond what MaxUnits can hold keep the height; the width still fits.
  const std::optional<TViewState> steep = FitView(view, 0, 1, Design, Design, [](double x, bool&) { return 1e9 * x; });
  ASSERT_TRUE(steep.has_value());
  EXPECT_EQ(steep->XUnits, 1);
  EXPECT_EQ(steep->YTop, 8);
  EXPECT_EQ(steep->YUnits, 20);
}

// Over a grid of intervals and scales: the fitted axes hold their ranges, are reachable,
// and no smaller unit count on the ladder with a reachable end would hold them.
TEST(FitViewTest, FittedAxesHoldTheirRangeWithTheFewestReachableUnits) {
  const auto holds = [](std::int32_t units, std::int32_t left, double low, double high) {
    return left <= low && left + units >= high;
  };
  const auto smallerHolds = [&](std::int32_t units, double low, double high) {
    for (std::int32_t smaller = 1; smaller < units; ++smaller)
      for (std::int32_t left = static_cast<std::int32_t>(std::floor(high)) - smaller;
           left <= static_cast<std::int32_t>(std::floor(low)); ++left)
        if (ReachableEnd(smaller, left) && holds(smaller, left, low, high)) return true;
    return false;
  };
  for (double a = -37.5; a <= 40; a += 3.25)
    for (double length : {0.0, 0.3, 1.0, 2.5, 6.0, 9.75, 17.0, 33.0, 130.0}) {
      const double b = a + length;
      for (double slope : {0.5, -3.0}) {
        SCOPED_TRACE(testing::Message() << "[" << a << "; " << b << "] slope " << slope);
        const auto line = [slope](double x, bool&) { return slope * x; };
        const std::optional<TViewState> fitted = FitView(ResetState(), a, b, Design, Design, line);
        ASSERT_TRUE(fitted.has_value());
        ASSERT_TRUE(ReachableEnd(fitted->XUnits, fitted->XLeft));
        ASSERT_TRUE(ReachableEnd(fitted->YUnits, fitted->YTop));
        ASSERT_TRUE(holds(fitted->XUnits, fitted->XLeft, a, b));
        const double low = std::min({0.0, slope * a, slope * b}), high = std::max({0.0, slope * a, slope * b});
        // The y-axis as x sees it: from -YTop up YUnits.
        ASSERT_TRUE(holds(fitted->YUnits, -fitted->YTop, -high, -low));
        ASSERT_FALSE(smallerHolds(fitted->XUnits, a, b));
        ASSERT_FALSE(smallerHolds(fitted->YUnits, -high, -low));
      }
    }
}

} // namespace
