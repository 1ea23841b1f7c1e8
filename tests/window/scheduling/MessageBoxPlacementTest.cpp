// The plain message box stands in the middle of the screen and is wide enough to show its
// caption "Streifenflaeche" in full.

#include <QApplication>
#include <QFontMetrics>
#include <QAbstractButton>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include "window/scheduling/QtDialogs.h"

namespace {

struct TBoxPlace {
  QString Title;
  QRect Frame;
  QRect Screen;
};

void NoteAndCloseNextBox(TBoxPlace& seen) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    seen = {box->windowTitle(), box->frameGeometry(), box->screen()->availableGeometry()};
    box->buttons().front()->click();
  });
  poll->start(5);
}

TEST(MessageBoxPlacementTest, PlainBoxIsCentredAndShowsItsWholeCaption) {
  // An owner window off the centre: the box must not follow it.
  QWidget owner;
  owner.setGeometry(10, 10, 200, 100);
  owner.show();
  owner.activateWindow();
  TQtDialogs dialogs;
  TBoxPlace seen;
  NoteAndCloseNextBox(seen);
  dialogs.ShowMessage("Fehler im Funktionsterm.");
  ASSERT_EQ(seen.Title, "Streifenflaeche");
  EXPECT_LE(std::abs(seen.Frame.center().x() - seen.Screen.center().x()), 1) << seen.Frame.x();
  EXPECT_LE(std::abs(seen.Frame.center().y() - seen.Screen.center().y()), 1) << seen.Frame.y();
  // The caption in a bold title font, and the window menu and three title bar buttons of at
  // least 30 pixels each beside it.
  QFont title = QApplication::font();
  title.setBold(true);
  EXPECT_GE(seen.Frame.width(), QFontMetrics(title).horizontalAdvance("Streifenflaeche") + 4 * 30);
}

TEST(MessageBoxPlacementTest, GeneralErrorReportIsWideEnoughForItsCaption) {
  TQtDialogs dialogs;
  TBoxPlace seen;
  NoteAndCloseNextBox(seen);
  dialogs.ShowGeneralError("x");
  ASSERT_EQ(seen.Title, "Streifenflaeche");
  QFont title = QApplication::font();
  title.setBold(true);
  EXPECT_GE(seen.Frame.width(), QFontMetrics(title).horizontalAdvance("Streifenflaeche") + 4 * 30);
}

} // namespace
