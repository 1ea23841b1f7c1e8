// Text on the image canvas (needs the QGuiApplication of the test main).

#include "window/canvas/ImageCanvas.h"

#include "window/canvas/ClassicFace.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

constexpr TColor Red = RgbColor(255, 0, 0);
constexpr TColor Yellow = RgbColor(255, 255, 0);

TEST(ImageCanvasTextTest, TextSitsInItsCellOnTheBrushColour) {
  TImageCanvas canvas(80, 40);
  canvas.SetBrushColor(Red);
  // Red under the whole canvas makes any pixel that TextOut changes outside its cell visible,
  // whether it is background or glyph.
  canvas.FillRect(0, 0, 80, 40);
  canvas.SetBrushColor(Yellow);
  canvas.SetTextColor(clNavy);
  canvas.TextOut(5, 4, "-5");
  const int width = canvas.TextWidth("-5");
  const int height = canvas.TextHeight("-5");
  int glyph = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 80; ++x) {
      // The cell is half open: it starts at the point given to TextOut and ends just before x +
      // width and y + height, so the measured size must be the painted size.
      const bool inCell = x >= 5 && x < 5 + width && y >= 4 && y < 4 + height;
      const TColor pixel = canvas.PixelAt(x, y);
      if (inCell) {
        // Only the two pure colours are accepted, so text must be drawn without smoothing; a
        // blended edge pixel would match neither.
        ASSERT_TRUE(pixel == Yellow || pixel == clNavy) << x << "," << y;
        glyph += pixel == clNavy;
      } else {
        ASSERT_EQ(pixel, Red) << x << "," << y;
      }
    }
  // Without this, a cell filled with background and no text would pass.
  EXPECT_GT(glyph, 5);
}

TEST(ImageCanvasTextTest, FontSizesInPointsAndBold) {
  TImageCanvas canvas(10, 10);
  EXPECT_EQ(canvas.FontSize(), 8);  // the window's font
  // Measured before the font changes, since the later calls measure with the size and weight then
  // set.
  const int height8 = canvas.TextHeight("5");
  const int width8 = canvas.TextWidth("x");
  canvas.SetFontSize(10);
  canvas.SetFontBold(true);
  EXPECT_GT(canvas.TextHeight("5"), height8);
  EXPECT_GT(canvas.TextWidth("x"), width8);
  EXPECT_GE(height8, 11);  // the cell holds the 11-pixel characters
  EXPECT_LE(height8, 15);
  EXPECT_GT(canvas.TextWidth("-10"), canvas.TextWidth("10"));
  EXPECT_EQ(canvas.TextWidth(""), 0);
}

TEST(ImageCanvasTextTest, TheDefaultFaceStandsInForMsSansSerif) {
  EXPECT_EQ(TImageCanvas::DefaultFontFamily(), "Liberation Sans");
}

// Windows has the classic face and draws with it; elsewhere the window is laid out for the
// stand-in even where someone installed the classic face.
#ifdef _WIN32
constexpr const char* FaceBesideTheClassic = "MS Sans Serif";
#else
constexpr const char* FaceBesideTheClassic = "Liberation Sans";
#endif

// The families are passed in as a list, so the result does not depend on the fonts installed here.
// With neither preferred face listed, a family from the list is still returned.
TEST(ImageCanvasTextTest, TheClassicFaceWhereTheSystemHasIt) {
  EXPECT_EQ(ClassicFaceFamily({"DejaVu Sans", "MS Sans Serif", "Liberation Sans"}), FaceBesideTheClassic);
  EXPECT_EQ(ClassicFaceFamily({"DejaVu Sans", "Liberation Sans"}), "Liberation Sans");
  EXPECT_EQ(ClassicFaceFamily({"DejaVu Sans"}), "DejaVu Sans");
}

TEST(ImageCanvasTextTest, TextFarOutsideOrHalfOutsideIsClipped) {
  TImageCanvas canvas(30, 20);
  canvas.TextOut(INT_MIN / 2, INT_MAX / 2, "123");
  // Adding a text width of more than 5 to this x overflows int, so the clipping test has to be
  // done in a wider type or in another form.
  canvas.TextOut(INT_MAX - 5, 3, "123");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(canvas.PixelAt(x, y), clWhite);
  canvas.SetBrushColor(Yellow);
  canvas.TextOut(-4, -3, "88");
  const TColor corner = canvas.PixelAt(0, 0);  // inside the cell: background or glyph
  EXPECT_TRUE(corner == Yellow || corner == clBlack);
  // The cell begins at column -4 and row -3, so width - 4 is the first column to its right and
  // height - 3 the first row below it. Both must keep the canvas's white.
  EXPECT_EQ(canvas.PixelAt(canvas.TextWidth("88") - 4, 0), clWhite);
  EXPECT_EQ(canvas.PixelAt(0, canvas.TextHeight("88") - 3), clWhite);
}

}  // namespace
