#include "window/canvas/VectorCanvas.h"

#include <QColor>
#include <QFontMetrics>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cstdlib>

#include "window/canvas/ImageCanvas.h"

namespace {

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

// Far beyond the page, coordinates only make the file larger; the pass draws whole lines
// through the plot area that start and end far outside it.
constexpr double Reach = 1e6;

double Limited(double value) { return std::clamp(value, -Reach, Reach); }

} // namespace

TVectorCanvas::TVectorCanvas(QPainter& painter) : Painter(painter) {
  Painter.setRenderHint(QPainter::Antialiasing, true);
}

TVectorCanvas::~TVectorCanvas() = default;

const QFont& TVectorCanvas::CurrentFont() {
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

const QFontMetrics& TVectorCanvas::Metrics() {
  CurrentFont();
  return *FMetrics;
}

void TVectorCanvas::MoveTo(int x, int y) {
  FPenX = x;
  FPenY = y;
}

void TVectorCanvas::LineTo(int x, int y) {
  const int x0 = FPenX, y0 = FPenY;
  FPenX = x;
  FPenY = y;
  if (x0 == x && y0 == y) return;
  if (FPenWidth <= 1 && (x0 == x || y0 == y)) {
    // The pixels from the start up to the end, the end left out: whole pixel squares.
    if (x0 == x)
      Fill(x, y0 < y ? y0 : y + 1.0, x + 1.0, y0 < y ? y : y0 + 1.0, FPenColor);
    else
      Fill(x0 < x ? x0 : x + 1.0, y, x0 < x ? x : x0 + 1.0, y + 1.0, FPenColor);
    return;
  }
  QPen pen(ToQColor(FPenColor), std::max(FPenWidth, 1), Qt::SolidLine, FPenWidth > 1 ? Qt::RoundCap : Qt::FlatCap,
           Qt::RoundJoin);
  Painter.setPen(pen);
  Painter.drawLine(QLineF(Limited(x0 + 0.5), Limited(y0 + 0.5), Limited(x + 0.5), Limited(y + 0.5)));
}

void TVectorCanvas::Fill(double left, double top, double right, double bottom, TColor color) {
  left = Limited(left);
  right = Limited(right);
  top = Limited(top);
  bottom = Limited(bottom);
  if (left >= right || top >= bottom) return;
  Painter.fillRect(QRectF(left, top, right - left, bottom - top), ToQColor(color));
}

void TVectorCanvas::FillRect(int left, int top, int right, int bottom) {
  Fill(std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom), FBrushColor);
}

void TVectorCanvas::FrameRect(int left, int top, int right, int bottom) {
  const double l = std::min(left, right), r = std::max(left, right);
  const double t = std::min(top, bottom), b = std::max(top, bottom);
  if (l == r || t == b) return;
  Fill(l, t, r, t + 1, FBrushColor);
  Fill(l, b - 1, r, b, FBrushColor);
  Fill(l, t, l + 1, b, FBrushColor);
  Fill(r - 1, t, r, b, FBrushColor);
}

void TVectorCanvas::TextOut(int x, int y, const std::string& text) {
  const QString label = QString::fromStdString(text);
  const QFontMetrics& metrics = Metrics();
  Fill(x, y, x + metrics.horizontalAdvance(label), y + metrics.height(), FBrushColor);
  Painter.setFont(CurrentFont());
  Painter.setPen(QColor(Qt::black));
  Painter.drawText(QPointF(x, y + metrics.ascent()), label);
}

int TVectorCanvas::TextWidth(const std::string& text) { return Metrics().horizontalAdvance(QString::fromStdString(text)); }

int TVectorCanvas::TextHeight(const std::string&) { return Metrics().height(); }
