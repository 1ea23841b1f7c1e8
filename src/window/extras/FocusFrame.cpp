/*
 * Draws a focus frame on a button only when the focus came by keyboard. A watcher on the button
 * records the reason of each FocusIn in a dynamic property, and the paint hook reads that
 * property.
 */
#include "window/extras/FocusFrame.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPen>
#include <QWidget>

#include "window/form/BitBtn.h"

namespace {

constexpr const char* KeyboardFocusProperty = "streifenKeyboardFocus";

class TFocusReasonWatcher final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returns false on every path: the watcher only observes, and the button still handles its
    // focus event.
    if (event->type() != QEvent::FocusIn) return false;
    switch (static_cast<QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
      watched->setProperty(KeyboardFocusProperty, true);
      break;
    case Qt::MouseFocusReason:
      watched->setProperty(KeyboardFocusProperty, false);
      break;
    default:
      // Back from a dialog or another window: as it was before.
      break;
    }
    return false;
  }
};

} // namespace

void TrackKeyboardFocus(TBitBtn& button) {
  button.installEventFilter(new TFocusReasonWatcher(&button));
  button.PaintFocusFrame = PaintKeyboardFocusFrame;
}

bool KeyboardFocusFrameVisible(const QWidget& widget) {
  // Both tests are needed, since the property outlives the loss of focus; before any recorded
  // reason it is unset and reads as false.
  return widget.hasFocus() && widget.property(KeyboardFocusProperty).toBool();
}

void PaintKeyboardFocusFrame(QPainter& painter, const QWidget& widget) {
  if (!KeyboardFocusFrameVisible(widget)) return;
  painter.save();
  // Two pixels in the highlight colour, just inside the button's bevel.
  QPen pen(widget.palette().color(QPalette::Active, QPalette::Highlight), 2);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen is centred on the outline, so an inset of 2 with width 2 covers the band from 1 to 3
  // pixels inside the edge.
  painter.drawRect(QRectF(widget.rect()).adjusted(2, 2, -2, -2));
  painter.restore();
}
