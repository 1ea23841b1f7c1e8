// The bars of a redraw pass against the plain loop over every subinterval: the same pixels on
// the image canvas and the random generator left at the same seed, for far and fine
// partitions, both directions, zoomed and panned views, all four kinds.

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "sums/PartitionEnds.h"
#include "plot/PassStages.h"
#include "plot/PixelClamp.h"
#include "plot/RedrawBars.h"
#include "window/canvas/ImageCanvas.h"

namespace {

using TViewOp = void (*)(TViewState&);

struct TCase {
  const char* Name;
  const char* Term;
  double A, B;
  std::int64_t N;
  TSumKind Kind;
  std::vector<TViewOp> Ops = {};
  int Width = 665;
  int Height = 665;
  std::int32_t Scale = 0;  // pixels per x unit; 0: as derived from the view
};

// What the plain loop leaves behind besides the pixels.
struct TReferenceResult {
  std::int64_t Bars = 0;         // bars drawn, one random draw each
  bool Stopped = false;          // stopped beyond the far edge (stopBeyondEdge)
  std::int64_t StoppedAt = 0;    // the end k of the last bar then
  std::int64_t StoppedColumn = 0;
};

// The redraw pass's bar loop as it stood before it learned to jump: every right end in turn
// as the 80-bit sum of the previous one and the width, its column by ColumnOf, a bar over the
// stretch since the previous bar wherever the column changes. With stopBeyondEdge it stops
// after the first bar whose column lies beyond the guard column it moves towards: every later
// bar would lie on that guard column.
TReferenceResult ReferenceRedrawBars(const TPass& pass, bool stopBeyondEdge = false) {
  TReferenceResult result;
  TTaskState& task = pass.Task;
  TCanvas& canvas = pass.Canvas;
  const std::int64_t n = task.PartCount;
  if (n <= 0) return result;
  const double a = task.IntervalA;
  const long double width = (static_cast<long double>(task.IntervalB) - a) / static_cast<long double>(n);
  const int height = pass.Target.PlotHeight();
  const int columnExtent = std::max(pass.Target.PlotWidth(), pass.Target.ClientWidth());
  const int rowExtent = std::max(height, pass.Target.ClientHeight());
  const int axisRow = ClampPixel(pass.AxisRow, rowExtent);
  canvas.SetBrushColor(SumKindColor(task.SumKind));
  canvas.SetPenColor(clGray);
  double left = a;
  double right = a;
  std::int64_t leftColumn = ColumnOf(pass.View, a);
  std::int32_t heightNonNegative = 0;
  for (std::int64_t k = 1; k <= n; ++k) {
    right = static_cast<double>(right + width);
    const std::int64_t column = ColumnOf(pass.View, right);
    if (column == leftColumn) continue;
    const double barHeight = pass.Sampler.SubintervalHeightQuietly(left, right, heightNonNegative);
    ++result.Bars;
    std::int64_t top = RowOf(pass.View, barHeight);
    if (top < 1) top = 1;
    if (top > height - 1) top = height - 1;
    const int from = ClampPixel(leftColumn, columnExtent);
    const int to = ClampPixel(column, columnExtent);
    const int topRow = static_cast<int>(top);
    canvas.FillRect(from, axisRow, to, topRow);
    if (pass.DrawSeparators) {
      canvas.MoveTo(from, axisRow);
      canvas.LineTo(from, topRow - heightNonNegative);
      canvas.MoveTo(to, axisRow);
      canvas.LineTo(to, topRow - heightNonNegative);
    }
    const bool outwards = column > leftColumn ? column > columnExtent + PixelGuard : column < -PixelGuard;
    leftColumn = column;
    left = right;
    if (stopBeyondEdge && outwards) {
      result.Stopped = true;
      result.StoppedAt = k;
      result.StoppedColumn = column;
      return result;
    }
  }
  return result;
}

// One bar stage of a redraw pass on a white image canvas of the client's size.
class TBarStage {
public:
  explicit TBarStage(const TCase& c) : Canvas(c.Width + 169, c.Height), Setup(Canvas) {
    Setup.Target.Width = c.Width;
    Setup.Target.Height = c.Height;
    Setup.Task4(c.Term, c.A, c.B, c.N);
    Setup.Task.SumKind = c.Kind;
    Setup.Task.SamplesPerPart = SamplesForPartCount(c.N);
    Setup.Engine.SetFormulaQuietly(c.Term);
    for (TViewOp op : c.Ops) op(Setup.View);
    DeriveScales(Setup.View, c.Width, c.Height);
    if (c.Scale != 0) Setup.View.XPixPerUnit = c.Scale;
  }

  TPass Pass() {
    return TPass{Setup.Task, Setup.View, Sampler, Setup.Target, Canvas, false, AxisRowOf(Setup.View), SeparatorsFit(), Progress, Setup.Dialogs};
  }

  // As the drawing pass decides it: subintervals at least 3.5 pixels wide.
  bool SeparatorsFit() const {
    const TTaskState& task = Setup.Task;
    long double width = static_cast<long double>(task.IntervalB) - task.IntervalA;
    width = width * Setup.View.XPixPerUnit;
    width = width / static_cast<long double>(task.PartCount);
    return Round(width) > 3;
  }

  TImageCanvas Canvas;
  TPlotSetup Setup;
  TSampler Sampler{Setup.Engine, Setup.Task, Setup.Random};
  std::function<bool(std::int64_t, std::int64_t)> Progress;
};

// The first pixel where two canvases differ, as text; empty when they agree.
std::string FirstDifference(const TImageCanvas& expected, const TImageCanvas& actual) {
  if (expected.Image() == actual.Image()) return "";
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < expected.Width(); ++x)
      if (expected.PixelAt(x, y) != actual.PixelAt(x, y))
        return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(actual.PixelAt(x, y)) +
               ", not " + std::to_string(expected.PixelAt(x, y));
  return "the images differ";
}

int CountOf(const TImageCanvas& canvas, TColor color) {
  int count = 0;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) count += canvas.PixelAt(x, y) == color;
  return count;
}

bool Shows(const TImageCanvas& canvas, TColor color) {
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.PixelAt(x, y) == color) return true;
  return false;
}

std::uint32_t SeedAfter(std::uint32_t seed, std::uint64_t draws) {
  TRandomGenerator random;
  random.Seed = seed;
  random.Skip(draws);
  return random.Seed;
}

// Redraws the case with the plain loop and the new one from the same seed and compares.
void ExpectSameAsThePlainLoop(const TCase& c, std::uint32_t seed = 12345) {
  TBarStage expected(c), actual(c);
  expected.Setup.Random.Seed = seed;
  actual.Setup.Random.Seed = seed;
  const TReferenceResult reference = ReferenceRedrawBars(expected.Pass());
  RedrawBars(actual.Pass());
  EXPECT_EQ(FirstDifference(expected.Canvas, actual.Canvas), "") << c.Name;
  EXPECT_EQ(actual.Setup.Random.Seed, expected.Setup.Random.Seed) << c.Name << ", " << reference.Bars << " bars";
  // A case that draws nothing visible would prove little.
  EXPECT_TRUE(Shows(actual.Canvas, SumKindColor(c.Kind))) << c.Name;
}

TEST(RedrawBarsTest, DrawTheSamePixelsAsThePlainLoopOnScreen) {
  const TCase Cases[] = {
      {"start task, merged stretches", "4-x^2", 0, 2, 1000, skUpper},
      {"start task, lower", "4-x^2", 0, 2, 1000, skLower},
      {"start task, midpoints", "4-x^2", 0, 2, 1000, skMidpoint},
      {"start task, random", "4-x^2", 0, 2, 1000, skRandom},
      {"separators, negative bars", "x-1", 0, 2, 20, skUpper},
      {"separators, random", "x-1", -1, 3, 30, skRandom},
      {"tops beyond both plot edges", "100*x-50", -1, 2, 60, skLower},
      {"a plot three rows high", "100*x-50", -1, 2, 60, skUpper, {}, 665, 3},
      {"a greater than b", "4-x^2", 2, -1, 777, skLower},
      {"a greater than b, random", "x", 3, -4, 100003, skRandom},
      {"negative bounds", "x^2", -7, -3, 100003, skMidpoint},
      {"undefined points", "ln(x)", -1, 3, 5000, skUpper},
      {"undefined midpoints", "1/x", -1, 1, 4001, skMidpoint},
      {"stretched and panned", "sin(x)", 0, 2, 1000, skUpper, {StretchX, StretchX, StretchX, PanLeft, PanLeft, StretchY}},
      {"squeezed and panned", "x^3", -50, 80, 200001, skRandom, {SqueezeX, SqueezeX, SqueezeX, PanRight, SqueezeY, PanDown}},
      {"many ends per column", "4-x^2", 0, 2, (std::int64_t{1} << 20) - 1, skUpper},
      {"many ends per column, random", "4-x^2", 0, 2, (std::int64_t{1} << 20) - 3, skRandom},
  };
  for (const auto& c : Cases) ExpectSameAsThePlainLoop(c);
}

TEST(RedrawBarsTest, DrawTheSamePixelsAsThePlainLoopBeyondTheEdges) {
  const double Far = 1e300;
  const TCase Cases[] = {
      {"beyond the right edge", "4-x^2", 0, 1000, 50000, skUpper},
      {"beyond the right edge, random", "4-x^2", 0, 1000, 50000, skRandom},
      {"beyond the left edge, random", "x", -1000, 0, 50001, skRandom},
      {"beyond the left edge, leftwards, random", "x", 1000, -3, 50001, skRandom},
      {"beyond both edges, random", "x", -1e3, 1e3, 100000, skRandom},
      {"beyond the edge on a stretched view, random", "x", 0, 300, 100000, skRandom, {StretchX, StretchX}},
      {"far beyond both edges", "3", -Far, Far, 100003, skUpper},
      {"far beyond both edges, random", "3", -Far, Far, 100003, skRandom},
      // Columns beyond 2^63 saturate: from there on the ends share one column.
      {"into the saturated columns, random", "3", 0, 1e18, 100000, skRandom},
      {"into the saturated columns, leftwards, random", "3", 0, -1e18, 99999, skRandom},
      {"out of the saturated columns, random", "3", -1e18, 1, 100000, skRandom},
      {"out of the saturated columns, leftwards, random", "3", 1e18, -1, 99999, skRandom},
      // The first end's column saturates at the lowest 64-bit value while the walk moves
      // leftwards: the guard tests must not multiply it by -1.
      {"from the lowest saturated column, leftwards", "x", 1e308, -1e308, 100, skUpper},
  };
  for (const auto& c : Cases) ExpectSameAsThePlainLoop(c);
}

// Beyond the edge the generator moves on by the number of columns the ends pass: less than a
// pixel per end, a little more, and exactly one.
TEST(RedrawBarsTest, DrawTheSamePixelsAsThePlainLoopAtAnyPixelsPerEnd) {
  const TCase Cases[] = {
      {"less than a pixel per end beyond the edge, random", "x", -200, 5, 300001, skRandom},
      {"a little more than a pixel per end beyond the edge, random", "x", -3, 5000, 310000, skRandom},
      // 64 pixels per unit and the width 1/64: every end one pixel on, each on a half pixel,
      // where the rounding to even moves the column by 0 or 2.
      {"exactly a pixel per end beyond the edge, random", "x", -3 + 1.0 / 128, -3 + 1.0 / 128 + 100000.0 / 64, 100000,
       skRandom, {}, 665, 665, 64},
      {"exactly a pixel per end beyond the edge", "x", -3 + 1.0 / 128, -3 + 1.0 / 128 + 100000.0 / 64, 100000,
       skUpper, {}, 665, 665, 64},
      {"exactly a pixel per end on whole pixels beyond the edge, random", "x", -3, -3 + 100000.0 / 64, 100000, skRandom,
       {}, 665, 665, 64},
      {"exactly a pixel per end, leftwards, random", "x", 1000, 1000 - 100001.0 / 64, 100001, skRandom, {}, 665, 665, 64},
  };
  for (const auto& c : Cases) ExpectSameAsThePlainLoop(c);
}

// Every bar beyond the far edge: nothing to see, but the random draws still happen.
TEST(RedrawBarsTest, BarsEntirelyBeyondTheEdgeMoveTheGeneratorOnAsThePlainLoopDoes) {
  const TCase Cases[] = {
      {"right of the plot", "x", 1e3, 2e3, 70001, skRandom},
      {"left of the plot, leftwards", "x", -1e3, -2e3, 70001, skRandom},
      {"steps below the spacing of the ends", "x", 1e15, 1e15 + 64, 300, skRandom},
  };
  for (const auto& c : Cases) {
    TBarStage expected(c), actual(c);
    const TReferenceResult reference = ReferenceRedrawBars(expected.Pass());
    RedrawBars(actual.Pass());
    EXPECT_EQ(FirstDifference(expected.Canvas, actual.Canvas), "") << c.Name;
    EXPECT_FALSE(Shows(actual.Canvas, clPurple)) << c.Name;
    EXPECT_EQ(actual.Setup.Random.Seed, expected.Setup.Random.Seed) << c.Name;
    EXPECT_GT(reference.Bars, 0) << c.Name;
  }
}

// The cases of a sum answered with "Abbrechen" whose kind stays chosen: [0; 10^6] with
// n = 5*10^7 and [0; 10^7] with n = 5*10^8. Their width 0.02 is that of [0; 10^3] with
// n = 5*10^4, whose ends are the same up to 10^3: the same picture, and beyond 10^3 every end
// moves 1.24 pixels on, so every end there adds one bar and one random draw.
TEST(RedrawBarsTest, TheFarOffScreenCasesDrawThePictureOfTheirShortPrefix) {
  for (TSumKind kind : {skUpper, skRandom}) {
    const TCase prefix{"prefix", "4-x^2", 0, 1000, 50000, kind};
    TBarStage expected(prefix);
    const TReferenceResult reference = ReferenceRedrawBars(expected.Pass());
    for (const TCase& c : {TCase{"b = 10^6", "4-x^2", 0, 1e6, 50000000, kind},
                           TCase{"b = 10^7", "4-x^2", 0, 1e7, 500000000, kind}}) {
      TBarStage actual(c);
      RedrawBars(actual.Pass());
      EXPECT_EQ(FirstDifference(expected.Canvas, actual.Canvas), "") << c.Name << " kind " << kind;
      const std::uint64_t draws = kind == skRandom ? static_cast<std::uint64_t>(reference.Bars + (c.N - prefix.N)) : 0;
      EXPECT_EQ(actual.Setup.Random.Seed, SeedAfter(0, draws)) << c.Name << " kind " << kind;
    }
  }
}

// [0; 2] with n = 2^31 - 1 on a view of 32768 pixels per unit: the plain loop checks every end
// up to the first bar beyond the right edge. Beyond it each end moves 3*10^-5 pixels, so the
// bars left are one per column up to that of the last end.
TEST(RedrawBarsTest, TheLargestNDrawsThePlainLoopsPixelsUpToTheEdge) {
  {
    const TSumKind kind = skRandom;
    const TCase c{"[0; 2], n = 2^31 - 1", "4-x^2", 0, 2, 2147483647, kind, {[](TViewState& view) { view.XLeft = 0; }},
                  20, 665, MaxPixPerUnit};
    TBarStage expected(c), actual(c);
    const TReferenceResult reference = ReferenceRedrawBars(expected.Pass(), true);
    ASSERT_TRUE(reference.Stopped);
    RedrawBars(actual.Pass());
    EXPECT_EQ(FirstDifference(expected.Canvas, actual.Canvas), "") << kind;
    EXPECT_GT(CountOf(actual.Canvas, SumKindColor(kind)), 10000) << kind;

    const long double width = 2.0L / 2147483647;
    ASSERT_LT(width * MaxPixPerUnit, 0.5L);
    TPartitionEnds ends(0, width);
    ends.SkipBefore(std::numeric_limits<double>::infinity(), true, c.N);
    const std::int64_t lastColumn = ColumnOf(actual.Setup.View, ends.Current());
    const std::uint64_t rest = kind == skRandom ? static_cast<std::uint64_t>(lastColumn - reference.StoppedColumn) : 0;
    EXPECT_EQ(actual.Setup.Random.Seed, SeedAfter(expected.Setup.Random.Seed, rest)) << kind;
  }
}

// A random sum redrawn and then computed again gives the value it gives after the plain loop:
// the redraw leaves the generator where the plain loop leaves it.
TEST(RedrawBarsTest, TheComputePassAfterARandomRedrawGivesTheUsualValue) {
  const TCase c{"redraw, then compute", "4-x^2", 0, 1000, 50000, skRandom};
  TBarStage plain(c);
  ReferenceRedrawBars(plain.Pass());
  TImageCanvas canvas(834, 665), plainCanvas(834, 665);
  TPlotSetup setup(canvas), afterPlain(plainCanvas);
  for (TPlotSetup* s : {&setup, &afterPlain}) s->Task4(c.Term, c.A, c.B, c.N);
  setup.Task.SumKind = skRandom;
  setup.Redraw();
  afterPlain.Random.Seed = plain.Setup.Random.Seed;
  ASSERT_NE(afterPlain.Random.Seed, 0u);
  for (TPlotSetup* s : {&setup, &afterPlain}) {
    s->Task4(c.Term, 0, 2, 1000);
    s->Sum(skRandom);
  }
  EXPECT_EQ(setup.Target.Lines[skRandom], afterPlain.Target.Lines[skRandom]);
  EXPECT_EQ(setup.Random.Seed, afterPlain.Random.Seed);
}

}  // namespace
