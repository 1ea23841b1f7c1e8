/*
 * Paints the sum pictures, the navigation figures and the program icon in code, each on a fresh
 * transparent image, with no state kept between calls. SumGlyph and ProgramIconImage place their
 * parts at fixed pixels, later parts covering earlier ones. NavGlyph builds a figure as a
 * horizontal path, turns or mirrors the painter where the direction asks for it, and lets
 * DrawFigure paint body, highlight and outline.
 */
#include "window/form/ButtonGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "sums/TaskState.h"

namespace {

QColor ToQColor(TColor color) { return QColor(RedOf(color), GreenOf(color), BlueOf(color)); }

QImage TransparentImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
  // A new QImage holds uninitialised pixels, so the background has to be cleared before anything
  // is painted.
  image.fill(Qt::transparent);
  return image;
}

// The rising curve of the sum pictures: row of column x, from row 21 at x = 2 to row 3 at x = 29.
double SumCurveRow(double x) {
  // Runs from 0 at x = 2 to 1 at x = 29. The clamp keeps pow from a negative base, which would
  // give NaN with the exponent 1.6. Halfway, at x = 15.5, the row is about 15.1.
  const double t = (x - 2.0) / 27.0;
  return 21.0 - 18.0 * std::pow(std::clamp(t, 0.0, 1.0), 1.6);
}

// Arrow pointing right inside the box: shaft of 40 % of the height, head of headLength.
QPolygonF ArrowRight(const QRectF& box, double headLength) {
  const double cy = box.center().y();
  // Half the shaft's thickness, laid off on both sides of the axis cy. headLength must stay below
  // the box's width, or the neck falls left of the shaft's start.
  const double shaft = box.height() * 0.2;
  const double neck = box.right() - headLength;
  return QPolygonF({{box.left(), cy - shaft}, {neck, cy - shaft}, {neck, box.top()}, {box.right(), cy},
                    {neck, box.bottom()}, {neck, cy + shaft}, {box.left(), cy + shaft}});
}

QPolygonF ArrowLeft(const QRectF& box, double headLength) {
  QPolygonF arrow = ArrowRight(box, headLength);
  // Mirrors each point about the box's vertical centre line, so the tip moves from the right edge
  // to the left.
  for (QPointF& point : arrow) point.setX(box.left() + box.right() - point.x());
  return arrow;
}

// One shaft with a head at each end.
QPolygonF DoubleArrow(const QRectF& box, double headLength) {
  const double cy = box.center().y();
  const double shaft = box.height() * 0.2;
  const double leftNeck = box.left() + headLength;
  const double rightNeck = box.right() - headLength;
  return QPolygonF({{box.left(), cy}, {leftNeck, box.top()}, {leftNeck, cy - shaft},
                    {rightNeck, cy - shaft}, {rightNeck, box.top()}, {box.right(), cy},
                    {rightNeck, box.bottom()}, {rightNeck, cy + shaft}, {leftNeck, cy + shaft},
                    {leftNeck, box.bottom()}});
}

// Grey body, a white highlight along the upper and left inner edges, a black outline.
void DrawFigure(QPainter& painter, const QPainterPath& figure) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(ToQColor(clGray));
  painter.drawPath(figure);
  painter.save();
  painter.setClipPath(figure);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 1.5));
  // The copy is moved right and down in the figure's own coordinates; the clip leaves only the
  // parts of its line that lie inside the figure.
  painter.drawPath(figure.translated(1.5, 1.5));
  painter.restore();
  // restore lifted the clip, which would halve the outline, but also brought back the gray brush:
  // left set, it would paint over the highlight.
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1));
  painter.drawPath(figure);
}

QPainterPath PathOf(const QPolygonF& polygon) {
  QPainterPath path;
  path.addPolygon(polygon);
  // addPolygon leaves the path open; without closing it the outline would lack the edge from the
  // last point to the first.
  path.closeSubpath();
  return path;
}

// The horizontal figures, drawn in a box of length x thickness.
QPainterPath HorizontalFigure(TNavFigure figure, double length, double thickness) {
  // The half pixel centres the one-pixel outline on whole pixels: a length of 27 gives a box from
  // 0.5 to 25.5.
  const QRectF box(0.5, 0.5, length - 2.0, thickness - 2.0);
  switch (figure) {
  case TNavFigure::ArrowsOutX:
  case TNavFigure::ArrowsOutY:
    return PathOf(DoubleArrow(box, 11.0));
  case TNavFigure::ArrowsInX:
  case TNavFigure::ArrowsInY: {
    // Two arrows facing each other with a gap of 3: for length 57 the box is 55 wide, so each is
    // 26 long, from 0.5 to 26.5 and from 29.5 to 55.5.
    const double half = (box.width() - 3.0) / 2.0;
    QPainterPath path = PathOf(ArrowRight(QRectF(box.left(), box.top(), half, box.height()), 11.0));
    path.addPath(PathOf(ArrowLeft(QRectF(box.right() - half, box.top(), half, box.height()), 11.0)));
    return path;
  }
  default:
    return PathOf(ArrowRight(box, 12.0));
  }
}

} // namespace

QImage SumGlyph(TSumKind kind) {
  QImage image = TransparentImage(32, 27);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);

  constexpr int LeftEdge = 9;
  constexpr int RightEdge = 22;
  constexpr int BaseRow = 23;
  // The column whose curve value sets the bar's height. The curve rises, so the left edge gives
  // the lowest bar (top row 19) and the right edge, kept for the kinds not listed, the highest
  // (top row 10).
  double sampleX = RightEdge;
  switch (kind) {
  case skLower: sampleX = LeftEdge; break;
  case skMidpoint: sampleX = (LeftEdge + RightEdge) / 2.0; break;
  case skRandom: sampleX = 12.0; break;
  default: break;
  }
  const int topRow = static_cast<int>(std::lround(SumCurveRow(sampleX)));

  painter.fillRect(QRect(LeftEdge, topRow, RightEdge - LeftEdge + 1, BaseRow - topRow), ToQColor(SumKindColor(kind)));
  painter.fillRect(QRect(LeftEdge, 2, 1, BaseRow - 2), ToQColor(clGray));
  painter.fillRect(QRect(RightEdge, 2, 1, BaseRow - 2), ToQColor(clGray));
  painter.fillRect(QRect(1, BaseRow, 30, 1), Qt::black);

  QPolygonF curve;
  for (int x = 2; x <= 29; ++x) curve << QPointF(x, SumCurveRow(x));
  painter.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPolyline(curve);

  // The sample point: white with a black rim, so that it stands out on the curve.
  const int dotX = static_cast<int>(std::lround(sampleX));
  painter.fillRect(QRect(dotX - 2, topRow - 2, 5, 5), Qt::black);
  painter.fillRect(QRect(dotX - 1, topRow - 1, 3, 3), Qt::white);
  return image;
}

QImage NavGlyph(TNavFigure figure) {
  const bool vertical = figure == TNavFigure::ArrowUp || figure == TNavFigure::ArrowDown ||
                        figure == TNavFigure::ArrowsOutY || figure == TNavFigure::ArrowsInY;
  const bool wide = figure == TNavFigure::ArrowsOutX || figure == TNavFigure::ArrowsInX ||
                    figure == TNavFigure::ArrowsOutY || figure == TNavFigure::ArrowsInY;
  const int length = wide ? 57 : 27;  // along the arrows
  const int thickness = 28;           // across them
  QImage image = vertical ? TransparentImage(thickness, length) : TransparentImage(length, thickness);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);

  if (figure == TNavFigure::Circle) {
    QPainterPath circle;
    circle.addEllipse(QRectF(1.5, 2.0, 24.0, 24.0));
    DrawFigure(painter, circle);
    return image;
  }
  // Vertical figures are the horizontal ones turned: "right" becomes "up" or "down".
  if (figure == TNavFigure::ArrowUp || figure == TNavFigure::ArrowsOutY || figure == TNavFigure::ArrowsInY) {
    // The turn alone would put the figure at negative rows, outside the image; the shift brings it
    // back. A point (x, y) lands at (y, length - x), so the tip on the right ends up at the top.
    painter.translate(0, length);
    painter.rotate(-90);
  } else if (figure == TNavFigure::ArrowDown) {
    painter.translate(thickness, 0);
    painter.rotate(90);
  } else if (figure == TNavFigure::ArrowLeft) {
    painter.translate(length, 0);
    painter.scale(-1, 1);
  }
  QPainterPath path = HorizontalFigure(figure, length, thickness);
  DrawFigure(painter, path);
  return image;
}

QImage ProgramIconImage() {
  QImage image = TransparentImage(16, 16);
  // The V: row of each column, 1 at the outer columns, 9 at the vertex.
  auto vRow = [](int x) { return static_cast<int>(std::lround(10.0 - 1.2 * std::abs(x - 7.5))); };
  // Fills each column from below the V down to row 14, every third one gray; row 15 stays
  // transparent here.
  for (int x = 0; x < 16; ++x) {
    for (int y = vRow(x) + 1; y < 15; ++y)
      image.setPixelColor(x, y, x % 3 == 2 ? ToQColor(clGray) : ToQColor(clNavy));
  }
  for (int x = 0; x < 16; ++x) {
    image.setPixelColor(x, vRow(x), Qt::black);
    if (x > 0 && std::abs(vRow(x) - vRow(x - 1)) > 1) image.setPixelColor(x, vRow(x) - 1, Qt::black);
  }
  const QColor maroon = ToQColor(clMaroon);
  for (int x = 5; x <= 10; ++x) {
    image.setPixelColor(x, 1, maroon);
    image.setPixelColor(x, 6, maroon);
  }
  for (const QPoint& point : {QPoint(10, 2), QPoint(6, 2), QPoint(7, 3), QPoint(6, 4), QPoint(5, 5), QPoint(10, 5)})
    image.setPixelColor(point, maroon);
  // Painted last, as the square covers the ends of the filled columns 13 to 15.
  for (int x = 13; x < 16; ++x)
    for (int y = 13; y < 16; ++y) image.setPixelColor(x, y, QColor(255, 255, 0));
  return image;
}

// QPixmap needs a running QGuiApplication, so call this only after the application object exists;
// ProgramIconImage works on a QImage alone.
QIcon ProgramIcon() {
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(ProgramIconImage()));
  return icon;
}
