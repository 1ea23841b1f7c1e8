// The progress dialog of long compute passes.

#include <QApplication>
#include <QPushButton>

#include <gtest/gtest.h>

#include "window/scheduling/PassProgress.h"
#include "window/scheduling/UncoveredAreas.h"

namespace {

// With the default timing, a report straight after Begin opens no dialog, yet still returns true:
// the pass may go on.
TEST(PassProgressTest, ShortPassShowsNothing) {
  TPassProgress progress(nullptr);
  progress.Begin();
  EXPECT_TRUE(progress.Report(1, 1000));
  EXPECT_EQ(progress.Dialog(), nullptr);
  progress.End();
}

TEST(PassProgressTest, LongPassShowsProgressAndCanBeCancelled) {
  // The record of closed dialogs is shared by the whole process; an area left by an earlier test
  // could overlap this dialog and spoil the check made before the cancel.
  ForgetClosedDialogs();
  TPassProgress progress(nullptr, 0, 0);
  progress.Begin();
  EXPECT_TRUE(progress.Report(250, 1000));
  QProgressDialog* dialog = progress.Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->labelText().toStdString(), "Die Zerlegungssumme wird berechnet …");
  EXPECT_EQ(dialog->windowTitle().toStdString(), "Streifenflaeche");
  // The value is the count of finished steps, not a percentage: 250 of 1000 reads 250.
  EXPECT_EQ(dialog->value(), 250);
  const auto buttons = dialog->findChildren<QPushButton*>();
  ASSERT_EQ(buttons.size(), 1);
  EXPECT_EQ(buttons.front()->text().toStdString(), "Abbrechen");

  EXPECT_TRUE(progress.Report(500, 1000));
  EXPECT_EQ(dialog->value(), 500);
  // Taken while the dialog still stands, since the area is needed after the cancel.
  const QRect area = dialog->frameGeometry();
  EXPECT_FALSE(UncoveredByClosedDialogs(area));
  buttons.front()->click();
  // The pass learns of the click through its next report, which returns false.
  EXPECT_FALSE(progress.Report(600, 1000));
  // Where the cancelled dialog stood, the window shows its picture without a new pass.
  EXPECT_TRUE(UncoveredByClosedDialogs(area));
  progress.End();
  EXPECT_EQ(progress.Dialog(), nullptr);
  // The next pass starts afresh.
  progress.Begin();
  // True again: a cancel must not carry over past Begin.
  EXPECT_TRUE(progress.Report(1, 2));
  progress.End();
}

} // namespace
