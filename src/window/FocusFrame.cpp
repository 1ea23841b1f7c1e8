/*
 * Paints the focus frame over a widget and hands the painter back with its pen and brush
 * unchanged.
 */
#include "window/FocusFrame.h"

#include <QPainter>
#include <QPen>
#include <QWidget>

bool KeyboardFocusFrameVisible(const QWidget& widget) {
  return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void PaintKeyboardFocusFrame(QPainter& painter, const QWidget& widget) {
  if (!KeyboardFocusFrameVisible(widget)) return;
  painter.save();
  // Two pixels in the highlight colour, inside the button's bevel.
  QPen pen(widget.palette().color(QPalette::Active, QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(widget.rect()).adjusted(2, 2, -2, -2));
  painter.restore();
}
