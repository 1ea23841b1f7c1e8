/*
 * Turns pen, brush and text calls into the three primitives of a device class. The setters only
 * store state, and each drawing call uses what is current at that moment. Rectangles go through
 * LimitedFill, so a device gets no empty one, while strokes are passed on without limits.
 * Measuring and drawing text share one cached font, so measured widths belong to the text as
 * drawn.
 */
#include "window/canvas/VectorCanvasBase.h"

#include <QFontMetrics>

#include <algorithm>

#include "window/canvas/ImageCanvas.h"

TVectorCanvasBase::TVectorCanvasBase() = default;

TVectorCanvasBase::~TVectorCanvasBase() = default;

const QFont& TVectorCanvasBase::CurrentFont() {
  // Setters leave the cache alone; the rebuild waits until text is measured or drawn. A rebuild
  // replaces the metrics object, so references from Metrics must not be kept across a change of
  // size or weight.
  if (!FMetrics || FBuiltSize != FFontSize || FBuiltBold != FFontBold) {
    FFont = QFont(TImageCanvas::DefaultFontFamily());
    FFont.setPixelSize(TImageCanvas::PixelsOfPoints(FFontSize));
    FFont.setBold(FFontBold);
    FMetrics = std::make_unique<QFontMetrics>(FFont);
    FBuiltSize = FFontSize;
    FBuiltBold = FFontBold;
  }
  return FFont;
}

const QFontMetrics& TVectorCanvasBase::Metrics() {
  CurrentFont();
  return *FMetrics;
}

void TVectorCanvasBase::MoveTo(int x, int y) {
  FPenX = x;
  FPenY = y;
}

void TVectorCanvasBase::LineTo(int x, int y) {
  const int x0 = FPenX, y0 = FPenY;
  FPenX = x;
  FPenY = y;
  if (x0 == x && y0 == y) return;
  // From (2, 5) to (6, 5) this fills x from 2 to 6, columns 2 to 5; backwards it fills 3 to 7,
  // columns 3 to 6. The start pixel is painted either way.
  if (FPenWidth <= 1 && (x0 == x || y0 == y)) {
    // The pixels from the start up to the end, the end left out: whole pixel squares.
    if (x0 == x)
      LimitedFill(x, y0 < y ? y0 : y + 1.0, x + 1.0, y0 < y ? y : y0 + 1.0, FPenColor);
    else
      LimitedFill(x0 < x ? x0 : x + 1.0, y, x0 < x ? x : x0 + 1.0, y + 1.0, FPenColor);
    return;
  }
  Stroke(x0 + 0.5, y0 + 0.5, x + 0.5, y + 0.5, FPenColor, std::max(FPenWidth, 1));
}

void TVectorCanvasBase::LimitedFill(double left, double top, double right, double bottom, TColor color) {
  left = std::clamp(left, -Reach, Reach);
  right = std::clamp(right, -Reach, Reach);
  top = std::clamp(top, -Reach, Reach);
  bottom = std::clamp(bottom, -Reach, Reach);
  if (left >= right || top >= bottom) return;
  Fill(left, top, right, bottom, color);
}

void TVectorCanvasBase::FillRect(int left, int top, int right, int bottom) {
  LimitedFill(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom),
              FBrushColor);
}

void TVectorCanvasBase::FrameRect(int left, int top, int right, int bottom) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  // Without this an empty frame would still paint: with l = r = 5 the side strips would cover
  // columns 5 and 4.
  if (l == r || t == b) return;
  LimitedFill(l, t, r, t + 1, FBrushColor);
  LimitedFill(l, b - 1, r, b, FBrushColor);
  LimitedFill(l, t, l + 1, b, FBrushColor);
  LimitedFill(r - 1, t, r, b, FBrushColor);
}

void TVectorCanvasBase::TextOut(int x, int y, const std::string& text) {
  const QString label = QString::fromStdString(text);
  const QFontMetrics& metrics = Metrics();
  LimitedFill(x, y, x + metrics.horizontalAdvance(label), y + metrics.height(), FBrushColor);
  Text(x, y + metrics.ascent(), label, CurrentFont());
}

int TVectorCanvasBase::TextWidth(const std::string& text) {
  return Metrics().horizontalAdvance(QString::fromStdString(text));
}

int TVectorCanvasBase::TextHeight(const std::string&) { return Metrics().height(); }
