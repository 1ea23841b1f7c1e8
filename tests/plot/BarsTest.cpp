// The bars of a partition sum and the value in its result line: pixels on the image canvas,
// call arguments on the recording canvas where a bar is too thin to see.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "RecordingCanvas.h"
#include "platform/FloatFault.h"
#include "plot/PlotTexts.h"
#include "window/canvas/ImageCanvas.h"

namespace {

class BarsTest : public ::testing::Test {
protected:
  TColor At(int x, int y) const { return Canvas.PixelAt(x, y); }
  // Pixels of one colour inside the plot area.
  int CountInPlot(TColor color) const {
    int count = 0;
    for (int y = 0; y < 665; ++y)
      for (int x = 0; x < 665; ++x) count += At(x, y) == color;
    return count;
  }

  TImageCanvas Canvas{834, 665};
  TPlotSetup Setup{Canvas};
};

TEST_F(BarsTest, StartTaskBarsRiseFromTheAxisToTheirTops) {
  const struct {
    TSumKind Kind;
    TColor Color;
    int Tops[4];
    int Probe;  // column offset in each bar, clear of the curve near the top
    const char* Value;
  } Cases[] = {
      {skUpper, clMaroon, {82, 98, 144, 222}, 28, "= 6,25"},
      {skLower, clNavy, {98, 144, 222, 330}, 2, "= 4,25"},  // the last bar is empty
      {skMidpoint, clGreen, {86, 117, 179, 272}, 2, "= 5,375"},
  };
  for (const auto& c : Cases) {
    TImageCanvas canvas(834, 665);
    TPlotSetup setup(canvas);
    setup.Sum(c.Kind);
    for (int bar = 0; bar < 4; ++bar) {
      const int column = 330 + 31 * bar + c.Probe;
      const int top = c.Tops[bar];
      if (top < 330) {
        EXPECT_EQ(canvas.PixelAt(column, top), c.Color) << c.Value << " bar " << bar;
        EXPECT_EQ(canvas.PixelAt(column, top - 1), clWhite) << c.Value << " bar " << bar;
        EXPECT_EQ(canvas.PixelAt(column, 329), c.Color) << c.Value << " bar " << bar;
      } else {
        EXPECT_EQ(canvas.PixelAt(column, 329), clWhite) << c.Value << " bar " << bar;
      }
      EXPECT_EQ(canvas.PixelAt(column, 331), clWhite) << c.Value << " bar " << bar;
    }
    // The bars fill the columns 331..453 (330 is the y-axis) and their separators stand on
    // the edges 361, 392, 423 and 454.
    EXPECT_EQ(canvas.PixelAt(329, 300), clWhite);
    EXPECT_EQ(canvas.PixelAt(330, 300), clBlack);
    EXPECT_EQ(canvas.PixelAt(331, 300), c.Color);
    EXPECT_EQ(canvas.PixelAt(453, 300), c.Kind == skLower ? clWhite : c.Color);
    EXPECT_EQ(canvas.PixelAt(455, 300), clWhite);
    for (int edge : {361, 392, 423}) EXPECT_EQ(canvas.PixelAt(edge, 325), clGray) << edge;
    EXPECT_EQ(setup.Target.Lines, (std::map<std::int32_t, std::string>{{c.Kind, c.Value}}));
  }
}

TEST_F(BarsTest, SeparatorsReachTheTopRowOfBarsAboveTheAxis) {
  Setup.Sum(skUpper);
  // The last bar's right separator: rows 222..329 (row 330 is the axis).
  EXPECT_EQ(At(454, 222), clGray);
  EXPECT_EQ(At(454, 221), clWhite);
  EXPECT_EQ(At(454, 320), clGray);  // rows 326..334 are the tick of x = 2
  // Between bars 1 and 2 the taller bar's separator wins: up to row 82.
  EXPECT_EQ(At(361, 83), clGray);
  EXPECT_EQ(At(361, 81), clWhite);
}

TEST_F(BarsTest, SeparatorsOnlyWhereASubintervalIsAtLeastThreeAndAHalfPixelsWide) {
  const struct { std::int64_t N; bool Separators; } Cases[] = {{35, true}, {36, false}, {4, true}, {1000, false}};
  for (const auto& c : Cases) {
    TImageCanvas canvas(834, 665);
    TPlotSetup setup(canvas);
    setup.Task.PartCount = c.N;
    setup.Sum(skUpper);
    int gray = 0;
    for (int y = 0; y < 665; ++y)
      for (int x = 0; x < 665; ++x) gray += canvas.PixelAt(x, y) == clGray;
    EXPECT_EQ(gray > 0, c.Separators) << c.N;
  }
}

TEST_F(BarsTest, BoundsGivenRightToLeftDrawTheBarsLeftwardsWithoutSeparators) {
  Setup.Task4("4-x^2", 2, 0, 4);
  Setup.Sum(skUpper);
  EXPECT_EQ(Setup.Target.Lines[skUpper], "= -6,25");
  EXPECT_EQ(CountInPlot(clGray), 0);
  const struct { int Column, Top; } Bars[] = {{451, 222}, {420, 144}, {389, 98}, {358, 82}};
  for (const auto& bar : Bars) {
    EXPECT_EQ(At(bar.Column, bar.Top), clMaroon) << bar.Column;
    EXPECT_EQ(At(bar.Column, bar.Top - 1), clWhite) << bar.Column;
  }
  EXPECT_EQ(At(453, 300), clMaroon);
  EXPECT_EQ(At(454, 300), clWhite);
}

TEST_F(BarsTest, EqualBoundsDrawNoBarAndGiveZero) {
  Setup.Task4("4-x^2", 1.5, 1.5, 4);
  Setup.Sum(skUpper);
  EXPECT_EQ(Setup.Target.Lines[skUpper], "= 0");
  EXPECT_EQ(CountInPlot(clMaroon), 0);
}

TEST_F(BarsTest, TopsBeyondThePlotStopAtRowOneAndRowHMinusOne) {
  const struct { const char* Term; int Row; const char* FirstBar; const char* Value; } Cases[] = {
      {"100", 1, "FillRect(330,330,361,1)", "= 200"},
      {"-100", 663, "FillRect(330,330,361,664)", "= -200"},
  };
  for (const auto& c : Cases) {
    TImageCanvas canvas(834, 665);
    TPlotSetup setup(canvas);
    setup.Task.Term = c.Term;
    setup.Sum(skUpper);
    EXPECT_EQ(canvas.PixelAt(420, c.Row), clMaroon) << c.Term;
    EXPECT_EQ(canvas.PixelAt(420, c.Row == 1 ? 0 : 664), clBlack) << c.Term;  // the frame
    EXPECT_EQ(setup.Target.Lines[skUpper], c.Value);
    // The frame would hide a bar reaching into row 0; the call shows the clamp.
    TRecordingCanvas recording;
    TPlotSetup recorded(recording);
    recorded.Task.Term = c.Term;
    recorded.Sum(skUpper);
    EXPECT_EQ(recording.Between("PenColor(808080)", "BrushColor(ffffff)").front(), c.FirstBar);
  }
}

TEST_F(BarsTest, UndefinedPointsAreSkippedAndUndefinedStretchesGetHeightZero) {
  // ln x on [-2; 1], three subintervals: nothing defined on the first two, and on [0; 1]
  // the point 0 fails, so the lowest defined value is ln 0.25.
  Setup.Task4("ln(x)", -2, 1, 3);
  Setup.Sum(skLower);
  EXPECT_EQ(Setup.Target.Lines[skLower], "= -1,3862943611");
  EXPECT_EQ(At(360, 415), clNavy);  // row of ln 0.25 is 415.95: the bar below the axis ends at 415
  EXPECT_EQ(At(360, 416), clWhite);
  EXPECT_EQ(At(360, 331), clNavy);
  for (int column : {230, 300}) {
    EXPECT_EQ(At(column, 329), clWhite) << column;
    EXPECT_EQ(At(column, 331), clWhite) << column;
  }
  // A negative bar's separators run from the axis down to the row above its top row.
  EXPECT_EQ(At(392, 415), clGray);
  EXPECT_EQ(At(392, 416), clWhite);
}

TEST_F(BarsTest, FarBoundsAreClampedWithoutChangingWhatIsSeen) {
  Setup.Task4("4-x^2", -1e300, 1e300, 4);
  Setup.Sum(skUpper);
  // Only the points 0 are defined: two bars of height 4 on either side of the y-axis.
  EXPECT_EQ(Setup.Target.Lines[skUpper], "= 4E300");
  for (int column : {1, 100, 300, 360, 600, 663}) {
    EXPECT_EQ(At(column, 83), clMaroon) << column;
    EXPECT_EQ(At(column, 81), clWhite) << column;
  }

  TRecordingCanvas recording;
  TPlotSetup setup(recording);
  setup.Task4("4-x^2", -1e300, 1e300, 4);
  setup.Sum(skUpper);
  setup.Task4("4-x^2", -3.5e7, 1e300, 1000);
  setup.Sum(skLower);
  setup.Redraw();
  // Nothing beyond the rows the curve may reach.
  EXPECT_TRUE(recording.AllWithin(10000));
}

TEST_F(BarsTest, TheFirstBarAtOneThousandShowsOneSubintervalOrTheMergedStretch) {
  // 100x on [0; 2]: the right end first leaves column 330 at the fifth subinterval. The lower
  // sum of [0.008; 0.01] is 0.8 (row 280); over the stretch [0; 0.01] it is 0 (row 330).
  TRecordingCanvas recording;
  TPlotSetup setup(recording);
  setup.Task4("100*x", 0, 2, 1000);
  setup.Sum(skLower);
  EXPECT_EQ(recording.Between("PenColor(808080)", "BrushColor(ffffff)").front(), "FillRect(330,330,331,280)");
  EXPECT_EQ(setup.Target.Lines[skLower], "= 199,8");
  recording.Calls.clear();
  setup.Redraw();
  EXPECT_EQ(recording.Between("PenColor(808080)", "BrushColor(ffffff)").front(), "FillRect(330,330,331,330)");
  EXPECT_EQ(setup.Target.Writes.size(), 1u);
}

TEST_F(BarsTest, ResultLinesShowTheValueWithACommaAndLeaveTheOthers) {
  const struct { const char* Term; double A, B; std::int64_t N; TSumKind Kind; const char* Text; } Cases[] = {
      {"4-x^2", 0, 2, 4, skUpper, "= 6,25"},
      {"4-x^2", 0, 2, 4, skLower, "= 4,25"},
      {"4-x^2", 0, 2, 4, skMidpoint, "= 5,375"},
      {"-1/3", 0, 4, 4, skMidpoint, "= -1,3333333333"},
      {"2.5", 0, 2, 4, skUpper, "= 5"},
      {"x", 0, 1, 3, skRandom, "= 0,4324920452"},  // the points of the first three draws
  };
  for (const auto& c : Cases) {
    TRecordingCanvas recording;
    TPlotSetup setup(recording);
    setup.Task4(c.Term, c.A, c.B, c.N);
    for (std::int32_t kind = skUpper; kind <= skRandom; ++kind) setup.Target.Lines[kind] = "old";
    setup.Sum(c.Kind);
    for (std::int32_t kind = skUpper; kind <= skRandom; ++kind)
      EXPECT_EQ(setup.Target.Lines[kind], kind == c.Kind ? c.Text : "old") << c.Term << " kind " << kind;
  }
}

// Adding a height that carries the running total beyond the double range is an overflow: the
// pass ends there with the platform's error, keeps the total from before that height and the
// generator after its draw, and writes no result line.
TEST_F(BarsTest, ATotalBeyondTheDoubleRangeEndsTheComputePassWithAnOverflow) {
  // XValue: the last point evaluated, that of the failing subinterval (NaN: not checked).
  const struct { const char* Term; TSumKind Kind; double TotalBefore; double XValue; } Cases[] = {
      {"1e308", skUpper, 1e308, 0.2},      // the second height overflows
      {"-1e308", skLower, -1e308, 0.2},    // downwards as well
      {"1e308", skRandom, 1e308, NAN},     // two draws taken
      {"1e308*x", skMidpoint, 1.25e308, 0.55},  // the sixth, at 1.8e308
  };
  for (const auto& c : Cases) {
    for (std::int32_t threads : {1, 2}) {
      const std::string where = std::string(c.Term) + " kind " + std::to_string(c.Kind) + " threads " + std::to_string(threads);
      TRecordingCanvas recording;
      TPlotSetup setup(recording);
      setup.Task4(c.Term, 0, 1, 10);
      setup.Plotter.HeightThreads = threads;
      setup.Random.Seed = 777;
      for (std::int32_t kind = skUpper; kind <= skRandom; ++kind) setup.Target.Lines[kind] = "old";
      try {
        setup.Sum(c.Kind);
        ADD_FAILURE() << where << ": no error";
      } catch (const EEvalError& e) {
        EXPECT_EQ(e.Kind, TFaultKind::Overflow) << where;
        EXPECT_STREQ(e.what(), "Gleitkommaüberlauf") << where;
      }
      for (std::int32_t kind = skUpper; kind <= skRandom; ++kind) EXPECT_EQ(setup.Target.Lines[kind], "old") << where;
      EXPECT_TRUE(setup.Target.Writes.empty()) << where;
      EXPECT_DOUBLE_EQ(setup.Task.SumTotal, c.TotalBefore) << where;
      if (!std::isnan(c.XValue)) {
        EXPECT_DOUBLE_EQ(static_cast<double>(setup.Task.XValue), c.XValue) << where;
      }
      const std::uint32_t afterTwoDraws = (777u * 134775813u + 1u) * 134775813u + 1u;
      EXPECT_EQ(setup.Random.Seed, c.Kind == skRandom ? afterTwoDraws : 777u) << where;
    }
  }
}

// A repaint used to draw the bars at new random points (the fifth draw would put the first
// one at 0.136: height 3.98, row 83) beside the unchanged value of the compute pass.
TEST_F(BarsTest, TheRandomSumRepeatsFromAFreshGeneratorAndRepaintsKeepItsPoints) {
  Setup.Sum(skRandom);
  EXPECT_EQ(Setup.Target.Lines[skRandom], "= 5,5617665313");
  EXPECT_EQ(At(358, 82), clPurple);  // the first point lies 2^-33 right of 0: height 4
  TRecordingCanvas recording;
  TPlotSetup again(recording);
  again.Sum(skRandom);
  EXPECT_EQ(again.Target.Lines[skRandom], "= 5,5617665313");

  Setup.Redraw();
  EXPECT_EQ(At(358, 82), clPurple);
  EXPECT_EQ(At(358, 81), clWhite);
  EXPECT_EQ(Setup.Target.Writes, std::vector<std::string>{"= 5,5617665313"});
  // The redraw still draws four values from the generator, one per bar.
  EXPECT_EQ(Setup.Random.Seed, again.Random.Seed * 134775813u * 134775813u * 134775813u * 134775813u +
                                   134775813u * 134775813u * 134775813u + 134775813u * 134775813u + 134775813u + 1u);
}

TEST_F(BarsTest, MoreThanAMillionSubintervalsAskFirst) {
  const struct { std::int64_t N; bool Asks; } Cases[] = {{1000000, false}, {1000001, true}};
  for (const auto& c : Cases) {
    TImageCanvas canvas(834, 665);
    TPlotSetup setup(canvas);
    setup.Task.PartCount = c.N;
    // Cancel at the first report of progress: the test needs no million evaluations.
    std::vector<std::int64_t> reports;
    setup.Plotter.Progress = [&](std::int64_t done, std::int64_t total) {
      reports.push_back(done);
      EXPECT_EQ(total, c.N);
      return false;
    };
    setup.Sum(skUpper);
    if (c.Asks) {
      ASSERT_EQ(setup.Dialogs.Shown.size(), 1u);
      EXPECT_EQ(setup.Dialogs.Shown[0],
                (TRecordedDialog{TDialogKind::Warning, "Warnung",
                                 "Bitte beachten Sie, dass eine Berechnung der Zerlegungssumme für mehr als\n\r"
                                 "eine Million Teilintervalle unter Umständen sehr lange dauern kann!"}));
    } else {
      EXPECT_TRUE(setup.Dialogs.Shown.empty()) << c.N;
    }
    // A cancelled computation shows no bars and no value; axes and curve are drawn.
    EXPECT_EQ(reports, std::vector<std::int64_t>{16384}) << c.N;  // the first report
    EXPECT_TRUE(setup.Target.Writes.empty()) << c.N;
    int maroon = 0;
    for (int y = 0; y < 665; ++y)
      for (int x = 0; x < 665; ++x) maroon += canvas.PixelAt(x, y) == clMaroon;
    EXPECT_EQ(maroon, 0) << c.N;
    EXPECT_EQ(canvas.PixelAt(100, 330), clBlack) << c.N;
    EXPECT_EQ(canvas.PixelAt(330, 82), clBlack) << c.N;
  }
}

TEST_F(BarsTest, AbbrechenSkipsTheBarsOnceAndTheNextRepaintDrawsThemWithoutAsking) {
  Setup.Task.PartCount = 1000001;
  Setup.Target.Lines[skUpper] = "= 6,25";
  Setup.Dialogs.WarningAnswers = {false};
  bool progressed = false;
  Setup.Plotter.Progress = [&](std::int64_t, std::int64_t) { return progressed = true; };
  Setup.Sum(skUpper);
  EXPECT_EQ(Setup.Dialogs.Texts(TDialogKind::Warning).size(), 1u);
  EXPECT_FALSE(progressed);
  EXPECT_EQ(CountInPlot(clMaroon), 0);
  EXPECT_EQ(At(100, 330), clBlack);
  EXPECT_EQ(At(330, 82), clBlack);
  EXPECT_EQ(Setup.Target.Lines[skUpper], "= 6,25");

  Setup.Redraw();
  EXPECT_EQ(Setup.Dialogs.Shown.size(), 1u);
  EXPECT_EQ(At(358, 200), clMaroon);
  EXPECT_GT(CountInPlot(clMaroon), 10000);
  EXPECT_TRUE(Setup.Target.Writes.empty());
}

}  // namespace
