// Axes with their ticks, labels and names, and the graph of f: the calls on the recording
// canvas and the pixels on the image canvas, on the reset view of the design size.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PlotFixture.h"
#include "RecordingCanvas.h"
#include "window/canvas/ImageCanvas.h"

namespace {

std::string Decimal(int value) {
  char text[16];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

class AxesRecordingTest : public ::testing::Test {
protected:
  std::vector<std::string> Curve() const { return Canvas.Between("PenWidth(3)", "BrushColor(000000)"); }
  bool Has(const std::string& call) const {
    return std::find(Canvas.Calls.begin(), Canvas.Calls.end(), call) != Canvas.Calls.end();
  }

  TRecordingCanvas Canvas;
  TPlotSetup Setup{Canvas};
};

TEST_F(AxesRecordingTest, AxesWithArrowStrokesTicksLabelsAndNames) {
  Setup.Redraw();
  std::vector<std::string> expected = {"BrushColor(ffffff)", "PenColor(000000)", "MoveTo(2,330)", "LineTo(663,330)",
                                       "LineTo(651,324)",    "MoveTo(663,330)",  "LineTo(651,336)"};
  // x ticks at 20, 82, ..., 640 with the values -5 ... 5, rows 326 to 334; labels 6 pixels
  // per character centred below, tops at row 340; the origin has none.
  for (int k = 0; k <= 10; ++k) {
    const int column = 20 + 62 * k;
    const std::string label = Decimal(k - 5);
    expected.push_back("MoveTo(" + Decimal(column) + ",326)");
    expected.push_back("LineTo(" + Decimal(column) + ",335)");
    if (k != 5)
      expected.push_back("TextOut(" + Decimal(column - 3 * static_cast<int>(label.size())) + ",340," + label + ")");
  }
  for (const char* call : {"FontSize(10)", "Bold(1)", "TextOut(652,307,x)", "FontSize(8)", "Bold(0)", "MoveTo(330,663)",
                           "LineTo(330,2)", "LineTo(324,16)", "MoveTo(330,2)", "LineTo(336,16)"})
    expected.push_back(call);
  // y ticks at rows 20, 82, ..., 640 with 5 ... -5, labels right-aligned 10 pixels left of
  // the axis and centred on the tick row (13 pixels high).
  for (int k = 0; k <= 10; ++k) {
    const int row = 20 + 62 * k;
    const std::string label = Decimal(5 - k);
    expected.push_back("MoveTo(326," + Decimal(row) + ")");
    expected.push_back("LineTo(335," + Decimal(row) + ")");
    if (k != 5)
      expected.push_back("TextOut(" + Decimal(320 - 6 * static_cast<int>(label.size())) + "," + Decimal(row - 6) + "," +
                         label + ")");
  }
  for (const char* call : {"FontSize(10)", "Bold(1)", "TextOut(342,0,y)", "FontSize(8)", "Bold(0)"})
    expected.push_back(call);
  EXPECT_EQ(Canvas.Between("PenWidth(1)", "PenWidth(3)"), expected);
}

TEST_F(AxesRecordingTest, AnAxisOnTheEdgeRowOrColumnIsNotDrawn) {
  // With 10 units the scale is (size - 44) / 10: 18 for 224, 17 for 214, 22 for 264 and 265.
  const struct { int Width, Height, XLeft, YTop; bool XAxis, YAxis; } Cases[] = {
      {665, 224, -5, -1, false, true},  // AxisRow 20 - 18 = 2
      {665, 214, -5, -1, true, true},   // AxisRow 3
      {665, 264, -5, 11, false, true},  // AxisRow 20 + 242 = H - 2
      {224, 665, 1, 5, true, false},    // AxisColumn 2
      {264, 665, -11, 5, true, false},  // AxisColumn W - 2
      {265, 665, -11, 5, true, true},   // AxisColumn W - 3
  };
  for (const auto& c : Cases) {
    TRecordingCanvas canvas;
    TPlotSetup setup(canvas);
    setup.Target.Width = c.Width;
    setup.Target.Height = c.Height;
    setup.View.XLeft = c.XLeft;
    setup.View.YTop = c.YTop;
    setup.Redraw();
    const auto axes = canvas.Between("PenWidth(1)", "PenWidth(3)");
    const auto named = [&](const char* name) {
      return std::any_of(axes.begin(), axes.end(), [&](const std::string& call) {
        return call.rfind("TextOut(", 0) == 0 && call.ends_with(std::string(",") + name + ")");
      });
    };
    const auto ticks = std::count_if(axes.begin(), axes.end(), [](const std::string& call) {
      return call.rfind("MoveTo(", 0) == 0;
    });
    EXPECT_EQ(named("x"), c.XAxis) << c.Width << "x" << c.Height;
    EXPECT_EQ(named("y"), c.YAxis) << c.Width << "x" << c.Height;
    // Each axis: its line, the second arrow stroke and 11 ticks.
    EXPECT_EQ(ticks, (c.XAxis ? 13 : 0) + (c.YAxis ? 13 : 0)) << c.Width << "x" << c.Height;
  }
}

TEST_F(AxesRecordingTest, TheScaleRoundsHalfwayToEven) {
  const struct { int Width; int LastTick; } Cases[] = {{665, 640}, {669, 640}, {679, 660}};
  for (const auto& c : Cases) {
    TRecordingCanvas canvas;
    TPlotSetup setup(canvas);
    setup.Target.Width = c.Width;
    setup.Redraw();
    const auto axes = canvas.Between("PenWidth(1)", "FontSize(10)");
    EXPECT_EQ(axes[axes.size() - 3], "MoveTo(" + Decimal(c.LastTick) + ",326)") << c.Width;
  }
}

TEST_F(AxesRecordingTest, SevenSqueezesPutEveryXTickOnColumn20AndDrawNoCurveAndNoBars) {
  for (int i = 0; i < 7; ++i) SqueezeX(Setup.View);
  Setup.Sum(skUpper);
  EXPECT_EQ(Setup.View.XPixPerUnit, 0);
  EXPECT_EQ(Canvas.Starting("MoveTo(20,326)").size(), 1281u);
  const auto labels = Canvas.Starting("TextOut(");
  const auto xLabels = std::count_if(labels.begin(), labels.end(), [](const std::string& call) {
    return call.find(",340,") != std::string::npos;
  });
  EXPECT_EQ(xLabels, 1280);
  EXPECT_TRUE(Has("MoveTo(20,663)"));  // the y-axis lies on column 20 as well
  EXPECT_TRUE(Curve().empty());
  EXPECT_TRUE(Canvas.Between("PenColor(808080)", "BrushColor(ffffff)").empty());
  EXPECT_EQ(Setup.Target.Lines[skUpper], "= 6,25");  // every subinterval still counts
}

TEST_F(AxesRecordingTest, TheCurveIsNotJoinedAcrossAnUndefinedPoint) {
  Setup.Task.Term = "1/x";
  Setup.Redraw();
  const auto curve = Curve();
  // Column 330 shows x = 0 exactly, where 1/x fails: the branch left of it ends at column
  // 329 (x = -1/62, row 330 + 62 * 62), the right one starts anew at column 331.
  const auto end = std::find(curve.begin(), curve.end(), "LineTo(329,4174)");
  ASSERT_NE(end, curve.end());
  ASSERT_NE(end + 1, curve.end());
  EXPECT_EQ(*(end + 1), "MoveTo(331,-3514)");
}

TEST_F(AxesRecordingTest, EachUnitStartsAtItsWholeNumberExactly) {
  Setup.Task.Term = "ln(x)";  // fails at 0 only, and is far but drawable just right of it
  Setup.Redraw();
  const auto curve = Curve();
  ASSERT_FALSE(curve.empty());
  EXPECT_EQ(curve.front(), "MoveTo(331,586)");  // x = 1/62: row 330 + 62 * 4.127

  Canvas.Calls.clear();
  Setup.Task.Term = "4-x^2";
  Setup.Redraw();
  EXPECT_EQ(Curve().back(), "LineTo(663,1871)");  // x = 5 + 23/62
}

TEST_F(AxesRecordingTest, CurveRowsFromMinusToPlusTenThousandAreDrawn) {
  const struct { const char* Term; bool Drawn; } Cases[] = {
      {"10330/62", true},  // row -10000
      {"10331/62", false},
      {"-9670/62", true},  // row 10000
      {"-9671/62", false},
  };
  for (const auto& c : Cases) {
    TRecordingCanvas canvas;
    TPlotSetup setup(canvas);
    setup.Task.Term = c.Term;
    setup.Redraw();
    EXPECT_EQ(canvas.Between("PenWidth(3)", "BrushColor(000000)").size(), c.Drawn ? 662u : 0u) << c.Term;
  }
}

TEST_F(AxesRecordingTest, CurveRowsBeyondTenThousandLiftThePen) {
  Setup.Task.Term = "1000";  // row 330 - 62000
  Setup.Redraw();
  EXPECT_TRUE(Curve().empty());

  Canvas.Calls.clear();
  Setup.Task.Term = "160";  // row 330 - 9920 = -9590, drawn above the visible area
  Setup.Redraw();
  const auto curve = Curve();
  ASSERT_EQ(curve.size(), 662u);  // columns 2 to 663
  EXPECT_EQ(curve.front(), "MoveTo(2,-9590)");
  EXPECT_EQ(curve.back(), "LineTo(663,-9590)");
}

class AxesPixelTest : public ::testing::Test {
protected:
  TColor At(int x, int y) const { return Canvas.PixelAt(x, y); }
  bool AnyBlack(int left, int top, int right, int bottom) const {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x)
        if (At(x, y) == clBlack) return true;
    return false;
  }

  TImageCanvas Canvas{834, 665};
  TPlotSetup Setup{Canvas};
};

TEST_F(AxesPixelTest, AxesArrowsTicksAndLabelsAsSeen) {
  Setup.Redraw();
  for (int column = 2; column <= 663; ++column) ASSERT_EQ(At(column, 330), clBlack) << column;
  EXPECT_EQ(At(1, 330), clWhite);
  for (int row = 2; row <= 663; ++row) ASSERT_EQ(At(330, row), clBlack) << row;
  EXPECT_EQ(At(330, 1), clWhite);
  // Arrow strokes: each leaves out its end pixel.
  EXPECT_EQ(At(652, 324), clBlack);
  EXPECT_EQ(At(651, 324), clWhite);
  EXPECT_EQ(At(652, 336), clBlack);
  EXPECT_EQ(At(651, 336), clWhite);
  EXPECT_EQ(At(324, 15), clBlack);
  EXPECT_EQ(At(324, 16), clWhite);
  EXPECT_EQ(At(336, 15), clBlack);
  EXPECT_EQ(At(336, 16), clWhite);
  // The tick of -5 covers rows 326..334; its label starts at row 340.
  EXPECT_EQ(At(20, 325), clWhite);
  EXPECT_EQ(At(20, 326), clBlack);
  EXPECT_EQ(At(20, 334), clBlack);
  EXPECT_FALSE(AnyBlack(8, 335, 33, 340));
  EXPECT_TRUE(AnyBlack(8, 340, 33, 354));
  // "x" and "y" in their cells at (652, 307) and (342, 0).
  EXPECT_TRUE(AnyBlack(652, 307, 672, 323));
  EXPECT_FALSE(AnyBlack(640, 295, 664, 307));
  EXPECT_TRUE(AnyBlack(342, 1, 360, 16));  // row 0 is the frame
  EXPECT_FALSE(AnyBlack(331, 1, 342, 2));
  // The frame and the window's colour right of the plot.
  EXPECT_EQ(At(0, 0), clBlack);
  EXPECT_EQ(At(664, 100), clBlack);
  EXPECT_EQ(At(100, 664), clBlack);
  EXPECT_EQ(At(665, 100), ButtonFace);
  EXPECT_EQ(At(833, 664), ButtonFace);
}

TEST_F(AxesPixelTest, TheStartTermHasItsVertexAt330And82) {
  Setup.Redraw();
  // The pen, 3 pixels wide, covers rows 81..83 beside the y-axis (row 82 is also a tick).
  for (int column : {329, 331}) {
    EXPECT_EQ(At(column, 80), clWhite) << column;
    EXPECT_EQ(At(column, 81), clBlack) << column;
    EXPECT_EQ(At(column, 83), clBlack) << column;
    EXPECT_EQ(At(column, 84), clWhite) << column;
  }
  // x = 2 crosses the axis at column 454; x = 1 lies at row 144.
  EXPECT_EQ(At(392, 144), clBlack);
  EXPECT_EQ(At(392, 140), clWhite);
}

TEST_F(AxesPixelTest, TheBranchesOf1OverXStayApart) {
  Setup.Task.Term = "1/x";
  Setup.Redraw();
  for (int row = 30; row < 320; ++row) {
    if (row == 82 || row == 144 || row == 206 || row == 268) continue;  // y ticks
    ASSERT_NE(At(329, row), clBlack) << row;
    ASSERT_NE(At(331, row), clBlack) << row;
  }
}

}  // namespace
