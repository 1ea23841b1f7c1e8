/*
 * Hands the base class's rectangles, lines and texts to a borrowed QPainter, setting colour, pen
 * or font anew in each call, so that only the antialiasing switched on in the constructor carries
 * over from one call to the next.
 */
#include "window/canvas/VectorCanvas.h"

#include <QColor>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>

namespace {

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

} // namespace

TVectorCanvas::TVectorCanvas(QPainter& painter) : Painter(painter) {
  Painter.setRenderHint(QPainter::Antialiasing, true);
}

void TVectorCanvas::Fill(double left, double top, double right, double bottom, TColor color) {
  Painter.fillRect(QRectF(left, top, right - left, bottom - top), ToQColor(color));
}

void TVectorCanvas::Stroke(double x0, double y0, double x1, double y1, TColor color, int width) {
  Painter.setPen(QPen(ToQColor(color), width, Qt::SolidLine, width > 1 ? Qt::RoundCap : Qt::FlatCap, Qt::RoundJoin));
  // Fills arrive already limited by the base class, strokes do not. Each coordinate is clamped on
  // its own: an x of 3000000 becomes 1000000 while its y stays.
  const auto limited = [](double value) { return std::clamp(value, -Reach, Reach); };
  Painter.drawLine(QLineF(limited(x0), limited(y0), limited(x1), limited(y1)));
}

void TVectorCanvas::Text(int x, int baseline, const QString& text, const QFont& font) {
  Painter.setFont(font);
  Painter.setPen(QColor(Qt::black));
  Painter.drawText(QPointF(x, baseline), text);
}
