// The window's surface at device pixel ratios: at 1 exactly the image canvas; at 2 the
// classic picture at twice the resolution, every edge where the classic picture has it and
// text twice as tall; at 1.25 and 1.5 one rounding rule for every edge, so bars still meet.

#include "window/canvas/ScaledCanvas.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plot/PlotFixture.h"
#include "window/canvas/ImageCanvas.h"

namespace {

constexpr int ClientWidth = 834;
constexpr int ClientHeight = 665;

// Passes the calls on and notes where the classic picture has text, slanted lines and wide
// lines: the places a finer resolution draws differently (and better) than enlarging would.
class TFineDetailCanvas final : public TCanvas {
public:
  explicit TFineDetailCanvas(TCanvas& target) : Target(target) {}

  void SetPenColor(TColor color) override { Target.SetPenColor(color); }
  void SetPenWidth(int width) override {
    PenWidth = width;
    Target.SetPenWidth(width);
  }
  void SetBrushColor(TColor color) override { Target.SetBrushColor(color); }
  void SetFontSize(int points) override { Target.SetFontSize(points); }
  void SetFontBold(bool bold) override { Target.SetFontBold(bold); }
  void MoveTo(int x, int y) override {
    X = x;
    Y = y;
    Target.MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    if (PenWidth > 1 || (x != X && y != Y)) {
      const int margin = PenWidth + 1;
      Note(QRect(QPoint(std::min(x, X), std::min(y, Y)), QPoint(std::max(x, X), std::max(y, Y)))
               .adjusted(-margin, -margin, margin, margin));
    }
    X = x;
    Y = y;
    Target.LineTo(x, y);
  }
  void FillRect(int left, int top, int right, int bottom) override { Target.FillRect(left, top, right, bottom); }
  void FrameRect(int left, int top, int right, int bottom) override { Target.FrameRect(left, top, right, bottom); }
  void TextOut(int x, int y, const std::string& text) override {
    Note(QRect(x, y, Target.TextWidth(text), Target.TextHeight(text)).adjusted(-1, -1, 1, 1));
    Target.TextOut(x, y, text);
  }
  int TextWidth(const std::string& text) override { return Target.TextWidth(text); }
  int TextHeight(const std::string& text) override { return Target.TextHeight(text); }

  bool InDetail(int x, int y) const {
    return x >= 0 && y >= 0 && x < ClientWidth && y < ClientHeight &&
           Detail[static_cast<std::size_t>(y) * ClientWidth + x];
  }

private:
  void Note(const QRect& rect) {
    const QRect inside = rect & QRect(0, 0, ClientWidth, ClientHeight);
    for (int y = inside.top(); y <= inside.bottom(); ++y)
      for (int x = inside.left(); x <= inside.right(); ++x) Detail[static_cast<std::size_t>(y) * ClientWidth + x] = true;
  }

  TCanvas& Target;
  int PenWidth = 1;
  int X = 0;
  int Y = 0;
  std::vector<bool> Detail = std::vector<bool>(static_cast<std::size_t>(ClientWidth) * ClientHeight, false);
};

TColor PixelOf(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFFu; }

// One pass of the worked example or of another task, drawn on canvas.
void DrawTask(TCanvas& canvas, const std::string& term, double a, double b, std::int64_t n, TSumKind kind) {
  TPlotSetup setup(canvas);
  setup.Task4(term, a, b, n);
  setup.Sum(kind);
}

const struct TTask {
  const char* Term;
  double A, B;
  std::int64_t N;
  TSumKind Kind;
} Tasks[] = {
    {"4-x^2", 0, 2, 4, skUpper},            // the worked example
    {"sin(x)", -3, 3, 40, skMidpoint},      // bars below the axis, separators
    {"1/x", -2, 3, 7, skLower},             // a pole: the curve breaks, tall bars clamped
};

TEST(ScaledCanvasTest, AtRatioOneItDrawsWhatTheImageCanvasDraws) {
  for (const TTask& task : Tasks) {
    SCOPED_TRACE(task.Term);
    TImageCanvas classic(ClientWidth, ClientHeight);
    DrawTask(classic, task.Term, task.A, task.B, task.N, task.Kind);
    TScaledCanvas scaled(ClientWidth, ClientHeight);
    scaled.Resize(ClientWidth, ClientHeight, 1.0);
    DrawTask(scaled, task.Term, task.A, task.B, task.N, task.Kind);
    EXPECT_TRUE(scaled.Image() == classic.Image());
    EXPECT_EQ(scaled.Image().devicePixelRatio(), 1.0);
  }
}

TEST(ScaledCanvasTest, AtRatioTwoTheHalvedPictureIsTheClassicOne) {
  for (const TTask& task : Tasks) {
    SCOPED_TRACE(task.Term);
    TImageCanvas classic(ClientWidth, ClientHeight);
    TFineDetailCanvas noted(classic);
    DrawTask(noted, task.Term, task.A, task.B, task.N, task.Kind);
    TScaledCanvas scaled(ClientWidth, ClientHeight);
    scaled.Resize(ClientWidth, ClientHeight, 2.0);
    DrawTask(scaled, task.Term, task.A, task.B, task.N, task.Kind);
    const QImage& fine = scaled.Image();
    ASSERT_EQ(fine.size(), QSize(2 * ClientWidth, 2 * ClientHeight));
    EXPECT_EQ(fine.devicePixelRatio(), 2.0);

    // Every pixel away from text, slanted and wide lines is a 2 x 2 block of its colour.
    int compared = 0;
    for (int y = 0; y < ClientHeight; ++y)
      for (int x = 0; x < ClientWidth; ++x) {
        if (noted.InDetail(x, y)) continue;
        ++compared;
        const TColor colour = classic.PixelAt(x, y);
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx)
            ASSERT_EQ(PixelOf(fine, 2 * x + dx, 2 * y + dy), colour) << x << "," << y;
      }
    EXPECT_GT(compared, ClientWidth * ClientHeight * 9 / 10);
  }

  // In the worked example the compared pixels include the bars' edges, the axes and the
  // bars' tops (4, 3,75, 3 and 1,75 at rows 82, 98, 144 and 222).
  TImageCanvas classic(ClientWidth, ClientHeight);
  TFineDetailCanvas noted(classic);
  DrawTask(noted, "4-x^2", 0, 2, 4, skUpper);
  std::vector<std::pair<int, int>> shown;
  for (int column : {329, 330, 331, 360, 361, 362, 391, 392, 393, 422, 423, 424, 453, 454, 455}) shown.push_back({column, 300});
  // The axes but where the graph crosses them: x = -2 and 2 (columns 206, 454), y = 4 (row 82).
  for (int column = 2; column < 640; ++column)
    if (std::abs(column - 206) > 8 && std::abs(column - 454) > 8) shown.push_back({column, 330});
  for (int row = 20; row < 640; ++row)
    if (std::abs(row - 82) > 8) shown.push_back({330, row});
  // The tops probed 28 columns into each bar, clear of the graph near them; the feet in the
  // middle, clear of the graph where it meets the axis.
  const int tops[] = {82, 98, 144, 222};
  for (int bar = 0; bar < 4; ++bar) {
    for (int row : {tops[bar] - 1, tops[bar]}) shown.push_back({330 + 31 * bar + 28, row});
    shown.push_back({330 + 31 * bar + 15, 329});
  }
  for (const auto& [x, y] : shown) EXPECT_FALSE(noted.InDetail(x, y)) << x << "," << y;
  EXPECT_EQ(classic.PixelAt(358, 82), clMaroon);
  EXPECT_EQ(classic.PixelAt(358, 81), clWhite);
}

// Ink rows of a text: rows with a pixel of the text colour.
int InkRows(const QImage& image) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    bool ink = false;
    for (int x = 0; x < image.width(); ++x) ink = ink || PixelOf(image, x, y) == clNavy;
    rows += ink;
  }
  return rows;
}

TEST(ScaledCanvasTest, TextIsDrawnAtTheDevicesPixelsAndMeasuredAsClassic) {
  for (const char* label : {"-5", "10", "x", "y"}) {
    for (bool bold : {false, true}) {
      SCOPED_TRACE(label);
      TImageCanvas classic(60, 40);
      TScaledCanvas scaled(60, 40);
      scaled.Resize(60, 40, 2.0);
      for (TCanvas* canvas : {static_cast<TCanvas*>(&classic), static_cast<TCanvas*>(&scaled)}) {
        canvas->SetFontSize(bold ? 10 : 8);
        canvas->SetFontBold(bold);
      }
      classic.SetTextColor(clNavy);
      scaled.SetTextColor(clNavy);
      classic.TextOut(5, 4, label);
      scaled.TextOut(5, 4, label);
      EXPECT_EQ(scaled.TextWidth(label), classic.TextWidth(label));
      EXPECT_EQ(scaled.TextHeight(label), classic.TextHeight(label));
      const int classicInk = InkRows(classic.Image());
      const int fineInk = InkRows(scaled.Image());
      ASSERT_GT(classicInk, 3);
      // The font is twice as tall in pixels; hinting may move an edge by a pixel.
      EXPECT_GE(fineInk, 2 * classicInk - 2);
      EXPECT_LE(fineInk, 2 * classicInk + 2);
    }
  }
}

// Fills of adjacent columns, one-pixel lines along rows and columns at ratios that are no
// whole numbers: every edge at floor(v * ratio + 1/2), every line equally thick.
TEST(ScaledCanvasTest, EveryEdgeFollowsOneRuleAndLinesKeepTheirWidth) {
  constexpr TColor Colours[] = {clMaroon, clNavy};
  for (double ratio : {1.25, 1.5, 1.75, 2.0, 3.0}) {
    SCOPED_TRACE(ratio);
    TScaledCanvas canvas(100, 40);
    canvas.Resize(100, 40, ratio);
    const auto edge = [&](int v) { return static_cast<int>(std::floor(v * ratio + 0.5)); };
    ASSERT_EQ(canvas.Image().size(), QSize(edge(100), edge(40)));
    for (int k = 0; k < 50; ++k) {
      canvas.SetBrushColor(Colours[k % 2]);
      canvas.FillRect(k + 1, 10, k, 20);  // either order of a pair
    }
    for (int k = 0; k < 50; ++k)
      for (int column = edge(k); column < edge(k + 1); ++column) {
        ASSERT_EQ(PixelOf(canvas.Image(), column, edge(10)), Colours[k % 2]) << column;
        ASSERT_EQ(PixelOf(canvas.Image(), column, edge(20) - 1), Colours[k % 2]) << column;
      }
    EXPECT_EQ(PixelOf(canvas.Image(), edge(50), edge(15)), clWhite);
    EXPECT_EQ(PixelOf(canvas.Image(), edge(30), edge(10) - 1), clWhite);
    EXPECT_EQ(PixelOf(canvas.Image(), edge(30), edge(20)), clWhite);

    // Ticks at columns 55 ... 95 from row 25 to 30, and a line along row 35.
    canvas.SetPenColor(clBlack);
    canvas.SetPenWidth(1);
    std::set<int> widths;
    for (int column = 55; column < 100; column += 7) {
      canvas.MoveTo(column, 25);
      canvas.LineTo(column, 30);
      int width = 0;
      for (int x = edge(column) - 2; x < edge(column) + 6 && x < canvas.Image().width(); ++x)
        width += PixelOf(canvas.Image(), x, edge(27)) == clBlack;
      widths.insert(width);
      EXPECT_EQ(PixelOf(canvas.Image(), edge(column), edge(25)), clBlack);
      EXPECT_EQ(PixelOf(canvas.Image(), edge(column), edge(30)), clWhite);  // the end pixel left out
    }
    EXPECT_EQ(widths, (std::set<int>{std::max(1, static_cast<int>(std::lround(ratio)))}));
  }
}

// At 1.25 and 1.5 the bars of the start task meet: across them no white pixel, only the
// bar colour, the graph crossing them and the gray separators, each separator equally wide.
// With 40 bars, too narrow for separators, every edge between two bars is bare.
TEST(ScaledCanvasTest, BarsMeetWithoutGapsAtFractionalRatios) {
  for (double ratio : {1.25, 1.5}) {
    for (std::int64_t n : {4, 40}) {
      SCOPED_TRACE(testing::Message() << "ratio " << ratio << ", n = " << n);
      TScaledCanvas canvas(ClientWidth, ClientHeight);
      canvas.Resize(ClientWidth, ClientHeight, ratio);
      DrawTask(canvas, "4-x^2", 0, 2, n, skUpper);
      const QImage& image = canvas.Image();
      const auto edge = [&](int v) { return static_cast<int>(std::floor(v * ratio + 0.5)); };
      const int row = edge(300);
      std::vector<int> separatorWidths;
      int run = 0;
      // With 40 bars, those right of x = 1,77 end below row 300.
      const int end = n == 4 ? 454 : 440;
      for (int column = edge(331); column < edge(end); ++column) {
        const TColor colour = PixelOf(image, column, row);
        ASSERT_TRUE(colour == clMaroon || colour == clBlack || (n == 4 && colour == clGray)) << column;
        if (colour == clGray) {
          ++run;
        } else if (run > 0) {
          separatorWidths.push_back(run);
          run = 0;
        }
      }
      if (n == 4) {
        EXPECT_EQ(separatorWidths.size(), 3u);
        for (int width : separatorWidths) EXPECT_EQ(width, std::max(1, static_cast<int>(std::lround(ratio))));
        EXPECT_EQ(PixelOf(image, edge(454), row), clGray);  // the last separator
      }
      EXPECT_EQ(PixelOf(image, edge(330), row), clBlack);   // the y-axis
      // The frame at the picture's edges, the right margin in the window's colour.
      EXPECT_EQ(PixelOf(image, 0, row), clBlack);
      EXPECT_EQ(PixelOf(image, edge(665) - 1, row), clBlack);
      EXPECT_EQ(PixelOf(image, edge(665), row), ButtonFace);
      EXPECT_EQ(image.width(), edge(ClientWidth));
    }
  }
}

TEST(ScaledCanvasTest, DeviceRectsAndRatiosOutOfRange) {
  TScaledCanvas canvas(834, 665);
  EXPECT_EQ(canvas.DeviceRect(QRect(0, 0, 665, 665)), QRect(0, 0, 665, 665));
  canvas.Resize(834, 665, 2.0);
  EXPECT_EQ(canvas.DeviceRect(QRect(0, 0, 665, 665)), QRect(0, 0, 1330, 1330));
  canvas.Resize(834, 665, 1.5);
  EXPECT_EQ(canvas.DeviceRect(QRect(0, 0, 665, 665)), QRect(0, 0, 998, 998));
  EXPECT_EQ(canvas.DeviceRect(QRect(600, 600, 500, 500)), QRect(900, 900, 351, 98));  // within the image
  for (double odd : {0.0, -1.0, 17.0, std::nan("")}) {
    canvas.Resize(834, 665, odd);
    EXPECT_EQ(canvas.Ratio(), 1.0) << odd;
    EXPECT_EQ(canvas.Image().size(), QSize(834, 665));
  }
}

} // namespace
