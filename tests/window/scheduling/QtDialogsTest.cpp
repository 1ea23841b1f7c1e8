// The Qt message boxes behind the dialog seam: captions, symbols, texts and German buttons.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "window/scheduling/QtDialogs.h"

namespace {

// Checks what the Qt message boxes show and return while they are really open. Each case first
// arms a timer through AnswerNextBox and then makes the call that opens the box. The timer fires
// while that call is still waiting, copies the box's contents into a TBoxSeen and answers it, so
// the call returns and the expectations can run.
struct TBoxSeen {
  QString Title;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  QString Text;
  QStringList Buttons;
};

enum class TAnswer { Ok, Cancel, Close };

// Waits for the next modal message box, notes what it shows and answers it.
void AnswerNextBox(TBoxSeen& seen, TAnswer answer) {
  auto* poll = new QTimer;
  // The record is captured by reference, so it must outlive the box; the pointer is captured by
  // value because this function returns before the first tick.
  QObject::connect(poll, &QTimer::timeout, [poll, &seen, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    // Stopped before answering, so one call answers one box. Deletion is deferred because the
    // timer is still emitting its signal here.
    poll->stop();
    poll->deleteLater();
    seen.Title = box->windowTitle();
    seen.Icon = box->icon();
    seen.Text = box->text();
    for (QAbstractButton* button : box->buttons()) seen.Buttons << button->text();
    // Button order varies with the platform's style; sorting makes the lists comparable, so
    // expected lists put "Abbrechen" before "OK".
    std::sort(seen.Buttons.begin(), seen.Buttons.end());
    for (QAbstractButton* button : box->buttons()) {
      if ((answer == TAnswer::Ok && button->text() == "OK") || (answer == TAnswer::Cancel && button->text() == "Abbrechen")) {
        button->click();
        return;
      }
    }
    // Reached for Close, and also when no label matches, so the waiting call still ends.
    box->close();
  });
  poll->start(5);
}

TEST(QtDialogsTest, EachKindHasItsCaptionSymbolAndButtons) {
  TQtDialogs dialogs;
  // Expected texts differ from the passed ones in places: "\n\r" becomes "\n", and
  // ShowGeneralError appends a full stop.
  const struct {
    std::function<void()> Open;
    const char* Title;
    QMessageBox::Icon Icon;
    const char* Text;
    QStringList Buttons;
  } Cases[] = {
      {[&] { dialogs.ShowMessage("Fehler im Funktionsterm."); }, "Streifenflaeche", QMessageBox::NoIcon,
       "Fehler im Funktionsterm.", {"OK"}},
      {[&] { dialogs.ShowError("Fehler bei der Eingabe der Zerlegungsanzahl n."); }, "Fehler", QMessageBox::Critical,
       "Fehler bei der Eingabe der Zerlegungsanzahl n.", {"OK"}},
      {[&] { dialogs.ShowError("Fehler bei der Eingabe des Funktionstermes:\n\rNach"); }, "Fehler",
       QMessageBox::Critical, "Fehler bei der Eingabe des Funktionstermes:\nNach", {"OK"}},
      {[&] { dialogs.ConfirmWarning("Wurzel\n\r-0.01"); }, "Warnung", QMessageBox::Warning, "Wurzel\n-0.01",
       {"Abbrechen", "OK"}},
      {[&] { dialogs.ShowGeneralError("Gleitkommadivision durch Null"); }, "Streifenflaeche", QMessageBox::Critical,
       "Gleitkommadivision durch Null.", {"OK"}},
      {[&] { dialogs.ShowGeneralError("'x' ist kein gültiger Integerwert"); }, "Streifenflaeche",
       QMessageBox::Critical, "'x' ist kein gültiger Integerwert.", {"OK"}},
  };
  for (const auto& row : Cases) {
    SCOPED_TRACE(row.Text);
    TBoxSeen seen;
    AnswerNextBox(seen, TAnswer::Ok);
    row.Open();
    EXPECT_EQ(seen.Title.toStdString(), row.Title);
    EXPECT_EQ(seen.Icon, row.Icon);
    EXPECT_EQ(seen.Text.toStdString(), row.Text);
    EXPECT_EQ(seen.Buttons, row.Buttons);
  }
}

TEST(QtDialogsTest, WarningIsOkOnlyForOk) {
  TQtDialogs dialogs;
  // Closing the box without a button must count as a refusal, like Cancel.
  const struct {
    TAnswer Answer;
    bool Result;
  } Cases[] = {{TAnswer::Ok, true}, {TAnswer::Cancel, false}, {TAnswer::Close, false}};
  for (const auto& row : Cases) {
    TBoxSeen seen;
    AnswerNextBox(seen, row.Answer);
    EXPECT_EQ(dialogs.ConfirmWarning("Bitte beachten Sie"), row.Result) << static_cast<int>(row.Answer);
  }
}

} // namespace
