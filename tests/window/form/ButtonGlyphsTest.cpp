// The pictures drawn by the program: sizes, transparent ground, what each figure shows.

#include <gtest/gtest.h>

#include "sums/TaskState.h"
#include "window/form/ButtonGlyphs.h"

namespace {

bool Opaque(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 255; }

bool Shows(const QImage& image, QRgb colour) {
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == colour) return true;
  return false;
}

QRgb Rgb(TColor colour) { return qRgb(RedOf(colour), GreenOf(colour), BlueOf(colour)); }

// Highest row of the bar colour in the picture.
int BarTop(TSumKind kind) {
  const QImage glyph = SumGlyph(kind);
  for (int y = 0; y < glyph.height(); ++y)
    for (int x = 0; x < glyph.width(); ++x)
      if (glyph.pixel(x, y) == Rgb(SumKindColor(kind))) return y;
  return -1;
}

TEST(ButtonGlyphsTest, SumPicturesShowOneBarOfTheirKind) {
  for (TSumKind kind : {skUpper, skLower, skMidpoint, skRandom}) {
    SCOPED_TRACE(kind);
    const QImage glyph = SumGlyph(kind);
    EXPECT_EQ(glyph.size(), QSize(32, 27));
    EXPECT_FALSE(Opaque(glyph, 0, 0));  // transparent ground
    EXPECT_TRUE(Shows(glyph, Rgb(SumKindColor(kind))));
    EXPECT_TRUE(Shows(glyph, Rgb(clGray)));
    EXPECT_TRUE(Shows(glyph, qRgb(255, 255, 255)));
    EXPECT_TRUE(Shows(glyph, qRgb(0, 0, 0)));
    for (TSumKind other : {skUpper, skLower, skMidpoint, skRandom}) {
      if (other == kind) continue;
      EXPECT_FALSE(Shows(glyph, Rgb(SumKindColor(other))));
    }
  }
  // Under a rising curve: the upper bar reaches highest, then the midpoint, the random
  // point left of the middle, and the lower bar stays lowest.
  EXPECT_LT(BarTop(skUpper), BarTop(skMidpoint));
  EXPECT_LT(BarTop(skMidpoint), BarTop(skRandom));
  EXPECT_LT(BarTop(skRandom), BarTop(skLower));
}

TEST(ButtonGlyphsTest, NavigationFiguresPointTheirWay) {
  const struct {
    TNavFigure Figure;
    QSize Size;
    // Opaque pixels across the figure near its two ends along the arrow: the tip is narrow.
    bool TipAtStart, TipAtEnd;
    bool Vertical;
  } Cases[] = {
      {TNavFigure::ArrowLeft, {27, 28}, true, false, false},  {TNavFigure::ArrowRight, {27, 28}, false, true, false},
      {TNavFigure::ArrowUp, {28, 27}, true, false, true},     {TNavFigure::ArrowDown, {28, 27}, false, true, true},
      {TNavFigure::ArrowsOutX, {57, 28}, true, true, false},  {TNavFigure::ArrowsOutY, {28, 57}, true, true, true},
      {TNavFigure::ArrowsInX, {57, 28}, false, false, false}, {TNavFigure::ArrowsInY, {28, 57}, false, false, true},
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Size.width() * 100 + row.Size.height());
    const QImage glyph = NavGlyph(row.Figure);
    EXPECT_EQ(glyph.size(), row.Size);
    EXPECT_FALSE(Opaque(glyph, 0, 0));
    EXPECT_TRUE(Shows(glyph, Rgb(clGray)));
    EXPECT_TRUE(Shows(glyph, qRgb(255, 255, 255)));
    EXPECT_TRUE(Shows(glyph, qRgb(0, 0, 0)));
    const int length = row.Vertical ? glyph.height() : glyph.width();
    const int thickness = row.Vertical ? glyph.width() : glyph.height();
    auto across = [&](int along) {
      int count = 0;
      for (int i = 0; i < thickness; ++i)
        count += Opaque(glyph, row.Vertical ? i : along, row.Vertical ? along : i);
      return count;
    };
    // A tip covers a few pixels across; a shaft end covers its whole width (~11 pixels).
    EXPECT_EQ(across(2) < 9, row.TipAtStart);
    EXPECT_EQ(across(length - 3) < 9, row.TipAtEnd);
  }
  const QImage circle = NavGlyph(TNavFigure::Circle);
  EXPECT_EQ(circle.size(), QSize(27, 28));
  EXPECT_FALSE(Opaque(circle, 0, 0));
  EXPECT_TRUE(Opaque(circle, 13, 14));
}

TEST(ButtonGlyphsTest, IconShowsCurveSigmaStripesAndMark) {
  const QImage icon = ProgramIconImage();
  EXPECT_EQ(icon.size(), QSize(16, 16));
  EXPECT_FALSE(Opaque(icon, 3, 0));                            // above the curve
  EXPECT_EQ(icon.pixel(7, 9), qRgb(0, 0, 0));                  // the vertex of the V
  EXPECT_EQ(icon.pixel(7, 1), Rgb(clMaroon));                  // the sigma above it
  EXPECT_EQ(icon.pixel(7, 12), Rgb(clNavy));                   // stripes beneath
  EXPECT_TRUE(Shows(icon, Rgb(clGray)));
  EXPECT_EQ(icon.pixel(15, 15), qRgb(255, 255, 0));            // the mark in the corner
  EXPECT_FALSE(ProgramIcon().isNull());
}

} // namespace
