// The image canvas without any Qt application object: lines, rectangles and frames are
// pixel exact; text refuses to work without a QGuiApplication.

#include "window/canvas/ImageCanvas.h"

#include <climits>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using TPixels = std::set<std::pair<int, int>>;

constexpr TColor Red = RgbColor(255, 0, 0);

// Every pixel that is not white.
TPixels Painted(const TImageCanvas& canvas) {
  TPixels pixels;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      if (canvas.PixelAt(x, y) != clWhite) pixels.insert({x, y});
  return pixels;
}

// Draws on a fresh canvas with the pen width left at its default and returns the pixels set. The
// result is a set, so a pixel drawn twice would not show up here.
TPixels Line(int width, int height, int x0, int y0, int x1, int y1) {
  TImageCanvas canvas(width, height);
  canvas.SetPenColor(clBlack);
  canvas.MoveTo(x0, y0);
  canvas.LineTo(x1, y1);
  return Painted(canvas);
}

TEST(ImageCanvasTest, StartsWhiteAndEmptySizesDrawNothing) {
  TImageCanvas canvas(7, 5);
  EXPECT_EQ(canvas.Image().format(), QImage::Format_RGB32);
  EXPECT_TRUE(Painted(canvas).empty());
  // A width of 0 gives a null image, so each drawing call below has to return without touching any
  // pixel storage.
  TImageCanvas empty(0, 10);
  empty.SetBrushColor(Red);
  empty.FillRect(0, 0, 10, 10);
  empty.FrameRect(0, 0, 10, 10);
  empty.MoveTo(0, 0);
  empty.LineTo(5, 5);
  EXPECT_TRUE(empty.Image().isNull());
}

TEST(ImageCanvasTest, ThinLinesLeaveOutTheirEndPixel) {
  // The flat line from (0,0) to (4,2) rises half a row per column: at x = 1 the exact y is 0.5 and
  // goes to 1, at x = 3 it is 1.5 and goes to 2. Drawn from the other end the same halves go down,
  // to 1 at x = 3 and 0 at x = 1. So the two directions do not cover the same pixels, and swapping
  // the end points inside LineTo would break this.
  const struct { const char* What; int X0, Y0, X1, Y1; TPixels Expected; } Cases[] = {
      {"horizontal", 2, 2, 6, 2, {{2, 2}, {3, 2}, {4, 2}, {5, 2}}},
      {"horizontal leftwards", 6, 2, 2, 2, {{6, 2}, {5, 2}, {4, 2}, {3, 2}}},
      {"vertical upwards", 3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
      {"diagonal", 0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}}},
      // Halfway steps of the minor axis go toward the end point.
      {"flat", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}},
      {"flat reversed", 4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}}},
      {"steep", 1, 0, 2, 4, {{1, 0}, {1, 1}, {2, 2}, {2, 3}}},
      {"one pixel", 5, 5, 6, 5, {{5, 5}}},
      {"zero length", 5, 5, 5, 5, {}},
  };
  for (const auto& c : Cases) EXPECT_EQ(Line(8, 8, c.X0, c.Y0, c.X1, c.Y1), c.Expected) << c.What;
}

TEST(ImageCanvasTest, LineToMovesTheCurrentPointAndUsesThePenColour) {
  TImageCanvas canvas(6, 6);
  canvas.SetPenColor(clMaroon);
  canvas.MoveTo(0, 1);
  canvas.LineTo(3, 1);
  canvas.SetPenColor(clNavy);
  canvas.LineTo(3, 4);
  EXPECT_EQ(canvas.PixelAt(2, 1), clMaroon);
  EXPECT_EQ(canvas.PixelAt(3, 1), clNavy);  // the first line left it out, the second drew it
  EXPECT_EQ(canvas.PixelAt(3, 3), clNavy);
  EXPECT_EQ(canvas.PixelAt(3, 4), clWhite);
  // Three pixels from each line: (0..2, 1) in maroon and (3, 1..3) in navy. The shared corner is
  // counted once.
  EXPECT_EQ(Painted(canvas).size(), 6u);
}

// A line with far end points sets exactly the pixels that the same line sets on a canvas
// big enough to hold it, moved by the same offset.
TEST(ImageCanvasTest, FarEndPointsGiveTheSamePixelsAsTheWholeLine) {
  const struct { int X0, Y0, X1, Y1; } Cases[] = {
      {-300, -170, 40, 25}, {50, -200, -190, 30}, {-250, 10, 60, 12}, {7, -290, 12, 90},
      {-299, -199, 99, 99}, {99, 5, -299, 6},
  };
  // The offsets bring the smallest coordinates, -300 and -200, to 0. The largest, 99, become 399
  // and 299, so every case fits the 420 x 420 canvas unclipped.
  const int OffsetX = 300, OffsetY = 200;
  for (const auto& c : Cases) {
    TPixels whole = Line(420, 420, c.X0 + OffsetX, c.Y0 + OffsetY, c.X1 + OffsetX, c.Y1 + OffsetY);
    TPixels expected;
    // Keeps the 20 x 20 window that starts at the offset and moves it back to the origin. The
    // small canvas must match it exactly, so clipping has to keep the rounding of the whole line;
    // a new line started at the canvas edge could step at other pixels.
    for (auto [x, y] : whole)
      if (x - OffsetX >= 0 && x - OffsetX < 20 && y - OffsetY >= 0 && y - OffsetY < 20)
        expected.insert({x - OffsetX, y - OffsetY});
    EXPECT_EQ(Line(20, 20, c.X0, c.Y0, c.X1, c.Y1), expected) << c.X0 << "," << c.Y0 << " " << c.X1 << "," << c.Y1;
  }
  // The 32-bit ends: only the visible pixels are visited.
  EXPECT_EQ(Line(4, 4, INT_MIN, 2, INT_MAX, 2), (TPixels{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
  // The extent of the line is larger than a 32-bit int can hold. Only three pixels remain, because
  // (3,3) is the end point and is left out.
  EXPECT_EQ(Line(4, 4, INT_MIN, INT_MIN, 3, 3), (TPixels{{0, 0}, {1, 1}, {2, 2}}));
  // Here the end point lies far above the canvas, so no visible pixel is left out and all four
  // rows are set.
  EXPECT_EQ(Line(4, 4, 1, INT_MAX, 1, INT_MIN), (TPixels{{1, 0}, {1, 1}, {1, 2}, {1, 3}}));
}

TEST(ImageCanvasTest, FillRectTakesEitherOrderAndLeavesOutTheLargerBounds) {
  // Each axis is ordered on its own: in {1, 4, 2, 2} only top and bottom are swapped, which gives
  // rows 2 and 3 and leaves row 4 free. Equal bounds on one axis fill nothing.
  const struct { int Left, Top, Right, Bottom; TPixels Expected; } Cases[] = {
      {1, 1, 3, 2, {{1, 1}, {2, 1}}},
      {3, 2, 1, 1, {{1, 1}, {2, 1}}},
      {1, 4, 2, 2, {{1, 2}, {1, 3}}},  // a bar rising above its axis row 4
      {2, 2, 2, 5, {}},
      {4, 4, 9, 9, {{4, 4}}},          // clipped at the image's edge
  };
  for (const auto& c : Cases) {
    TImageCanvas canvas(5, 5);
    canvas.SetBrushColor(Red);
    canvas.FillRect(c.Left, c.Top, c.Right, c.Bottom);
    EXPECT_EQ(Painted(canvas), c.Expected) << c.Left << "," << c.Top << "," << c.Right << "," << c.Bottom;
    // Painted only tells white from not white, so the colour itself is checked separately.
    for (auto [x, y] : c.Expected) EXPECT_EQ(canvas.PixelAt(x, y), Red);
  }
  TImageCanvas canvas(3, 2);
  canvas.SetBrushColor(clGreen);
  // Both spans exceed the range of int, so a width or height computed in int before clipping would
  // overflow. All 3 x 2 pixels must be filled.
  canvas.FillRect(INT_MIN, INT_MAX, INT_MAX, INT_MIN);
  EXPECT_EQ(Painted(canvas).size(), 6u);
}

TEST(ImageCanvasTest, FrameRectDrawsTheOnePixelBorderInsideTheBounds) {
  TImageCanvas canvas(6, 6);
  canvas.SetBrushColor(clBlack);
  canvas.FrameRect(1, 1, 5, 4);
  // The frame takes the brush colour and, like FillRect, leaves out the larger bounds: columns 1
  // to 4 and rows 1 to 3. Rows 1 and 3 are full, row 2 has only its two ends.
  const TPixels Expected = {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {1, 2}, {4, 2}};
  EXPECT_EQ(Painted(canvas), Expected);

  TImageCanvas whole(4, 3);
  whole.SetBrushColor(clBlack);
  whole.FrameRect(0, 0, 4, 3);
  // 12 pixels less the two inner ones, (1,1) and (2,1).
  EXPECT_EQ(Painted(whole).size(), 10u);
  EXPECT_EQ(whole.PixelAt(1, 1), clWhite);
}

TEST(ImageCanvasTest, WideLinesCoverTheirWidthAlsoWithFarEndPoints) {
  TImageCanvas canvas(40, 20);
  canvas.SetPenColor(clBlack);
  canvas.SetPenWidth(3);
  canvas.MoveTo(INT_MIN, 10);
  canvas.LineTo(INT_MAX, 10);
  for (int x = 0; x < 40; ++x) {
    EXPECT_EQ(canvas.PixelAt(x, 10), clBlack) << x;
    EXPECT_EQ(canvas.PixelAt(x, 5), clWhite) << x;
    EXPECT_EQ(canvas.PixelAt(x, 15), clWhite) << x;
  }
  int rows = 0;
  for (int y = 0; y < 20; ++y) rows += canvas.PixelAt(20, y) == clBlack;
  // Counted over the whole column, so a line that is too thick on either side fails as well as one
  // that is too thin.
  EXPECT_EQ(rows, 3);

  // A steep piece from far above: only the stretch near the bottom shows.
  TImageCanvas steep(40, 20);
  // The pen colour is not set here, so the check for black below also relies on the default pen
  // being black.
  steep.SetPenWidth(3);
  steep.MoveTo(20, -9590);
  steep.LineTo(21, 30);
  // The line moves one column in 9620 rows. At row 19 its exact x is about 20.999, so column 21 is
  // covered; a slope lost in clipping could miss it.
  EXPECT_EQ(steep.PixelAt(21, 19), clBlack);
  EXPECT_EQ(steep.PixelAt(30, 10), clWhite);
}

TEST(ImageCanvasTest, ResizeKeepsWhatStillFitsAndWhitensTheRest) {
  TImageCanvas canvas(4, 4);
  canvas.SetBrushColor(Red);
  canvas.FillRect(0, 0, 4, 4);
  canvas.Resize(6, 3);
  EXPECT_EQ(canvas.Width(), 6);
  EXPECT_EQ(canvas.Height(), 3);
  EXPECT_EQ(canvas.PixelAt(3, 2), Red);
  EXPECT_EQ(canvas.PixelAt(4, 0), clWhite);
  // Four old columns by three remaining rows stay red.
  EXPECT_EQ(Painted(canvas).size(), 12u);
}

TEST(ImageCanvasTest, TextNeedsAGuiApplication) {
  TImageCanvas canvas(50, 20);
  canvas.SetBrushColor(Red);
  // The exception has to come before the cell's background is filled: the brush is red, and the
  // canvas must still be all white afterwards.
  EXPECT_THROW(canvas.TextOut(0, 0, "5"), std::logic_error);
  EXPECT_THROW(canvas.TextWidth("5"), std::logic_error);
  EXPECT_TRUE(Painted(canvas).empty());
  // The conversion works without an application object. The values agree with 96 pixels per inch
  // rounded to the nearest: 8 * 96 / 72 = 10.67 gives 11, and 10 * 96 / 72 = 13.33 gives 13.
  EXPECT_EQ(TImageCanvas::PixelsOfPoints(8), 11);
  EXPECT_EQ(TImageCanvas::PixelsOfPoints(10), 13);
}

}  // namespace
