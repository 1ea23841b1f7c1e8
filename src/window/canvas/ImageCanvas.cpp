/*
 * Draws lines, boxes, frames and text into one QImage, writing its 32-bit rows directly except for
 * wide lines and the first drawing of a label. The setters for pen, brush and font just store
 * values that the next drawing call reads. LineTo starts at the stored pen position and moves it;
 * boxes, frames and text backgrounds all end in FillClipped, which cuts them to the image. Text
 * goes through CellOf, which takes the font from CurrentFont and keeps each label as a mask of
 * ink, so colours are applied when TextOut copies it.
 */
#include "window/canvas/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPen>

#include "window/canvas/ClassicFace.h"
#include "window/canvas/SegmentClip.h"

namespace {

// Format_RGB32 keeps its top byte at 0xFF, so the byte is set here and masked off again in
// PixelAt.
QRgb ToRgb(TColor color) { return 0xFF000000u | (color & 0xFFFFFFu); }

void RequireGuiApplication() {
  // The cast also gives null for a null instance, so both no application and a plain
  // QCoreApplication end in the exception.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    throw std::logic_error("TImageCanvas: text needs a QGuiApplication");
}

} // namespace

TImageCanvas::TImageCanvas(int width, int height) { Resize(width, height); }

// Defined here because the header only declares QFont and QFontMetrics, and unique_ptr needs the
// whole types to delete them.
TImageCanvas::~TImageCanvas() = default;

void TImageCanvas::Resize(int width, int height) {
  if (width < 1 || height < 1) {
    FImage = QImage();
    return;
  }
  QImage resized(width, height, QImage::Format_RGB32);
  resized.fill(ToRgb(clWhite));
  // A null image measures 0 x 0, so the constructor's call copies nothing and leaves the picture
  // white.
  const int keepWidth = std::min(width, FImage.width());
  const int keepHeight = std::min(height, FImage.height());
  for (int y = 0; y < keepHeight; ++y)
    std::copy_n(reinterpret_cast<const QRgb*>(FImage.constScanLine(y)), keepWidth,
                reinterpret_cast<QRgb*>(resized.scanLine(y)));
  FImage = resized;
  // The fresh image starts at a ratio of 1, so the stored one has to be put on it again.
  CarryRatio();
}

void TImageCanvas::SetDevicePixelRatio(double ratio) {
  FDevicePixelRatio = ratio;
  CarryRatio();
}

void TImageCanvas::CarryRatio() {
  if (FImage.isNull() || FDevicePixelRatio == 1.0) return;
  FImage.setDevicePixelRatio(FDevicePixelRatio);
  // Printed, a picture of twice the pixels keeps the size of the classic one: 96 dpi times
  // the ratio.
  const int dotsPerMeter = static_cast<int>(std::lround(96.0 / 0.0254 * FDevicePixelRatio));
  FImage.setDotsPerMeterX(dotsPerMeter);
  FImage.setDotsPerMeterY(dotsPerMeter);
}

void TImageCanvas::SetTextScale(double scale) {
  // Neither the cell key nor the comparison in CurrentFont knows the scale, so a change has to
  // drop both caches by hand.
  if (scale == FTextScale) return;
  FTextScale = scale;
  // Every cached cell and the font were made at the old scale.
  FFont.reset();
  FCells.clear();
}

// x and y must lie inside the image.
TColor TImageCanvas::PixelAt(int x, int y) const { return FImage.pixel(x, y) & 0xFFFFFFu; }

QString TImageCanvas::DefaultFontFamily() {
  RequireGuiApplication();
  return ClassicFaceFamily();
}

// Adding 1 before dividing by 3 lifts a remainder of 2 to the next whole number: 8 points give 33
// / 3 = 11, 10 points give 41 / 3 = 13. The lower bound of 1 keeps 0 points from asking QFont for
// a size of 0.
int TImageCanvas::PixelsOfPoints(int points) {
  // points * 96 / 72, rounded; a third is never halfway.
  return std::max(1, (4 * points + 1) / 3);
}

void TImageCanvas::MoveTo(int x, int y) {
  FPenX = x;
  FPenY = y;
}

void TImageCanvas::LineTo(int x, int y) {
  // Widths of 0 and below count as thin. The pen moves to the end point even when nothing was
  // visible, so the next LineTo joins on.
  if (FPenWidth > 1)
    WideLine(FPenX, FPenY, x, y);
  else
    ThinLine(FPenX, FPenY, x, y);
  FPenX = x;
  FPenY = y;
}

// Pixel i of n = max(|dx|, |dy|) steps lies i steps along the major axis and
// round(i * minor extent / n) along the minor one, halfway cases toward the end point;
// i runs from 0 to n - 1, so the end pixel is left out. Only the steps whose major
// coordinate falls inside the image are visited, so far end points cost nothing.
void TImageCanvas::ThinLine(int x0, int y0, int x1, int y1) {
  if (FImage.isNull()) return;
  // The difference of two ints can exceed an int, hence 64 bits from here on.
  const std::int64_t dx = std::int64_t{x1} - x0;
  const std::int64_t dy = std::int64_t{y1} - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
  if (steps == 0) return;
  const std::int64_t minorExtent = xMajor ? std::llabs(dy) : std::llabs(dx);
  const std::int64_t majorStart = xMajor ? x0 : y0;
  const std::int64_t minorStart = xMajor ? y0 : x0;
  const std::int64_t majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const std::int64_t minorSign = (xMajor ? dy : dx) >= 0 ? 1 : -1;
  const std::int64_t majorSize = xMajor ? FImage.width() : FImage.height();
  const std::int64_t minorSize = xMajor ? FImage.height() : FImage.width();

  // Solves 0 <= majorStart + majorSign * i < majorSize for i. From x = -5 to 5 in an image 10
  // wide, first is 5 and last is min(14, 9) = 9, which visits the columns 0 to 4.
  std::int64_t first = majorSign > 0 ? -majorStart : majorStart - (majorSize - 1);
  std::int64_t last = majorSign > 0 ? majorSize - 1 - majorStart : majorStart;
  first = std::max<std::int64_t>(first, 0);
  last = std::min(last, steps - 1);
  const QRgb rgb = ToRgb(FPenColor);
  for (std::int64_t i = first; i <= last; ++i) {
    std::int64_t offset = 0;
    // From (0, 0) to (4, 2) the offsets are 0, 1, 1, 2: at i = 1 the exact half gives (4 + 4) / 8
    // = 1. Steps and extent can each come near 2^32, so their doubled product needs more than 64
    // bits.
    if (minorExtent != 0)
      offset = static_cast<std::int64_t>((static_cast<__int128>(2) * i * minorExtent + steps) / (2 * static_cast<__int128>(steps)));
    const std::int64_t major = majorStart + majorSign * i;
    const std::int64_t minor = minorStart + minorSign * offset;
    // Skips the pixel and goes on, since a slanted line may enter the image at a later step.
    if (minor < 0 || minor >= minorSize) continue;
    const int px = static_cast<int>(xMajor ? major : minor);
    const int py = static_cast<int>(xMajor ? minor : major);
    reinterpret_cast<QRgb*>(FImage.scanLine(py))[px] = rgb;
  }
}

void TImageCanvas::WideLine(int x0, int y0, int x1, int y1) {
  if (FImage.isNull()) return;
  // Keeps QPainter within the coordinates its raster engine handles without changing which
  // pixels inside the image the line covers.
  double ax = x0, ay = y0, bx = x1, by = y1;
  // More than half the pen width, so the round caps at cut ends stay outside the image.
  const double margin = FPenWidth + 2.0;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, FImage.width() + margin, FImage.height() + margin)) return;
  QPainter painter(&FImage);
  // A painter on an image that carries a ratio counts in the ratio's pixels; this canvas
  // counts in the image's.
  if (FDevicePixelRatio != 1.0) painter.scale(1.0 / FDevicePixelRatio, 1.0 / FDevicePixelRatio);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setPen(QPen(QColor::fromRgb(ToRgb(FPenColor)), FPenWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawLine(QLineF(ax, ay, bx, by));
}

// The box is half-open: right and bottom are not painted. 64-bit bounds let callers add a width or
// 1 to any int coordinate without overflow. A null image has size 0, so the test for an empty box
// ends the call before any row is touched.
void TImageCanvas::FillClipped(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom,
                               TColor color) {
  left = std::max<std::int64_t>(left, 0);
  top = std::max<std::int64_t>(top, 0);
  right = std::min<std::int64_t>(right, FImage.width());
  bottom = std::min<std::int64_t>(bottom, FImage.height());
  if (left >= right || top >= bottom) return;
  const QRgb rgb = ToRgb(color);
  for (std::int64_t y = top; y < bottom; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(FImage.scanLine(static_cast<int>(y)));
    std::fill(line + left, line + right, rgb);
  }
}

// Takes the corners in either order; from 2 to 5 it paints the columns 2, 3 and 4.
void TImageCanvas::FillRect(int left, int top, int right, int bottom) {
  FillClipped(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom),
              FBrushColor);
}

void TImageCanvas::FrameRect(int left, int top, int right, int bottom) {
  const std::int64_t l = std::min(left, right), r = std::max(left, right);
  const std::int64_t t = std::min(top, bottom), b = std::max(top, bottom);
  // Without this test an empty box would still paint a strip, as the sides below are one pixel
  // thick whatever the size.
  if (l == r || t == b) return;
  FillClipped(l, t, r, t + 1, FBrushColor);
  FillClipped(l, b - 1, r, b, FBrushColor);
  FillClipped(l, t, l + 1, b, FBrushColor);
  FillClipped(r - 1, t, r, b, FBrushColor);
}

const QFont& TImageCanvas::CurrentFont() {
  RequireGuiApplication();
  // The default is looked up once and stored, so from then on the family is a real name that the
  // comparisons here and in CellOf can use.
  if (FFontFamily.isEmpty()) FFontFamily = DefaultFontFamily();
  if (!FFont || FBuiltFamily != FFontFamily || FBuiltSize != FFontSize || FBuiltBold != FFontBold) {
    auto font = std::make_unique<QFont>(FFontFamily);
    const int pixels = PixelsOfPoints(FFontSize);
    // Rounded twice: 8 points are first 11 pixels, and at a scale of 1.5 these become 16.5 and
    // then 17.
    font->setPixelSize(FTextScale == 1.0 ? pixels : std::max(1, static_cast<int>(std::lround(pixels * FTextScale))));
    font->setBold(FFontBold);
    // The classic bitmap font has no grey edges; crisp glyphs keep pixel checks simple.
    font->setStyleStrategy(QFont::NoAntialias);
    // Measured after size and weight are set, and replaced together with the font, because CellOf
    // uses the two as a pair.
    FMetrics = std::make_unique<QFontMetrics>(*font);
    FFont = std::move(font);
    FBuiltFamily = FFontFamily;
    FBuiltSize = FFontSize;
    FBuiltBold = FFontBold;
  }
  return *FFont;
}

// The reference returned holds until the cache is next cleared, which a later CellOf or
// SetTextScale may do, so use it before calling either.
const TImageCanvas::TTextCell& TImageCanvas::CellOf(const std::string& text) {
  // Enough for every label of the most squeezed view on both axes.
  constexpr std::size_t MaxCells = 65536;
  // Has to come first: it fills in an empty family and makes sure FMetrics exists.
  const QFont& font = CurrentFont();
  // The family is not part of the key, so a change of family empties the whole cache.
  if (FCellsFamily != FFontFamily) {
    FCells.clear();
    FCellsFamily = FFontFamily;
  }
  // The part after the text always has the same length, so different texts cannot share a key even
  // if they contain a zero byte.
  std::string key = text;
  key += '\0';
  key.append(reinterpret_cast<const char*>(&FFontSize), sizeof FFontSize);
  key += FFontBold ? 'b' : 'n';
  if (const auto found = FCells.find(key); found != FCells.end()) return found->second;
  if (FCells.size() >= MaxCells) FCells.clear();

  const QString label = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  TTextCell cell;
  cell.Width = FMetrics->horizontalAdvance(label);
  cell.Height = FMetrics->height();
  cell.Ascent = FMetrics->ascent();
  // An empty text has no width; its cell is cached with an empty mask, and TextOut then copies
  // nothing.
  if (cell.Width > 0 && cell.Height > 0) {
    // Black on white without grey edges: every pixel is ink or background.
    QImage image(cell.Width, cell.Height, QImage::Format_RGB32);
    image.fill(ToRgb(clWhite));
    {
      QPainter painter(&image);
      painter.setFont(font);
      painter.setPen(QColor::fromRgb(ToRgb(clBlack)));
      // drawText places the baseline, so the ascent puts the top of the font at row 0.
      painter.drawText(0, cell.Ascent, label);
    }
    // The painter's block has closed by now, so the drawing is finished before the rows are read.
    cell.Ink.resize(static_cast<std::size_t>(cell.Width) * cell.Height);
    for (int y = 0; y < cell.Height; ++y) {
      const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < cell.Width; ++x)
        cell.Ink[static_cast<std::size_t>(y) * cell.Width + x] = (line[x] & 0xFFFFFFu) != clWhite;
    }
  }
  return FCells.emplace(std::move(key), std::move(cell)).first->second;
}

void TImageCanvas::TextOut(int x, int y, const std::string& text) {
  // Runs before the test for a null image, so a missing application throws whatever the size of
  // the image.
  const TTextCell& cell = CellOf(text);
  FillClipped(x, y, std::int64_t{x} + cell.Width, std::int64_t{y} + cell.Height, FBrushColor);
  if (FImage.isNull()) return;
  const QRgb ink = ToRgb(FTextColor);
  // The part of the cell inside the image: at y = -3 the copy starts at row 3. A cell wholly
  // outside gives an empty range.
  const int firstRow = static_cast<int>(std::max<std::int64_t>(0, -std::int64_t{y}));
  const int lastRow = static_cast<int>(std::min<std::int64_t>(cell.Height, std::int64_t{FImage.height()} - y));
  const int firstColumn = static_cast<int>(std::max<std::int64_t>(0, -std::int64_t{x}));
  const int lastColumn = static_cast<int>(std::min<std::int64_t>(cell.Width, std::int64_t{FImage.width()} - x));
  for (int row = firstRow; row < lastRow; ++row) {
    QRgb* line = reinterpret_cast<QRgb*>(FImage.scanLine(y + row));
    const unsigned char* glyph = cell.Ink.data() + static_cast<std::size_t>(row) * cell.Width;
    for (int column = firstColumn; column < lastColumn; ++column)
      if (glyph[column]) line[x + column] = ink;
  }
}

// Measuring also renders and caches the cell, so a TextOut of the same text afterwards just copies
// it.
int TImageCanvas::TextWidth(const std::string& text) { return CellOf(text).Width; }

int TImageCanvas::TextHeight(const std::string& text) { return CellOf(text).Height; }
