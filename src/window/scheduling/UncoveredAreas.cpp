/*
 * Collects the screen rectangles of closed dialogs, tooltips and popups in one shared region and
 * tests whether another region lies inside it. Dialogs are noted by direct calls, popups by an
 * event filter on the application. The region only grows until ForgetClosedDialogs empties it.
 */
#include "window/scheduling/UncoveredAreas.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QRegion>
#include <QWidget>

namespace {

QRegion& ClosedDialogArea() {
  static QRegion area;
  return area;
}

class TPopupWatcher final : public QObject {
protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
      const auto* widget = static_cast<const QWidget*>(watched);
      const Qt::WindowType type = widget->windowType();
      if (widget->isWindow() && (type == Qt::ToolTip || type == Qt::Popup)) NoteClosedDialog(*widget);
    }
    // The filter only observes: false lets the event go on to its receiver.
    return false;
  }
};

} // namespace

void NoteClosedDialog(const QWidget& dialog) { ClosedDialogArea() += dialog.frameGeometry(); }

void WatchClosingPopups() {
  static QPointer<TPopupWatcher> watcher;
  if (watcher || !QCoreApplication::instance()) return;
  // Owned by the application, so it goes with it.
  watcher = new TPopupWatcher;
  watcher->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(watcher);
}

bool UncoveredByClosedDialogs(const QRegion& screenRegion) {
  // An empty region would pass the subtraction test, so it is ruled out first.
  return !screenRegion.isEmpty() && (screenRegion - ClosedDialogArea()).isEmpty();
}

void ForgetClosedDialogs() { ClosedDialogArea() = QRegion(); }
