#include "window/scheduling/MessageBoxPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QScreen>
#include <QSpacerItem>

#include <algorithm>

namespace {

// Window menu icon, the three title bar buttons and the frame, generously: title bars of
// window managers are wider than any style's metrics tell.
constexpr int TitleBarExtra = 160;

class TCentreOnShow final : public QObject {
public:
  using QObject::QObject;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* box = static_cast<QWidget*>(watched);
    // The box takes its final size from its layout when shown; take it now, so that the
    // centre is that of the box the user sees.
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(box, &layoutRequest);
    const QScreen* screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    if (!screen) return false;
    // move() places the outer frame, which is known once the window has been mapped.
    const QSize frameExtra = box->frameGeometry().size() - box->geometry().size();
    QRect outer(QPoint(0, 0), box->size() + frameExtra);
    outer.moveCenter(screen->availableGeometry().center());
    box->move(outer.topLeft());
    return false;
  }
};

} // namespace

int WidthForCaption(const QMessageBox& box) {
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  return QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + TitleBarExtra;
}

void FitBoxToCaption(QMessageBox& box) {
  // The box fixes its own size from its layout's minimum, so the width goes into the layout.
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  const QMargins margins = grid->contentsMargins();
  const int width = WidthForCaption(box) - margins.left() - margins.right();
  grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                std::max(1, grid->columnCount()));
}

void CentreOnScreen(QMessageBox& box) { box.installEventFilter(new TCentreOnShow(&box)); }
