// The program's application object for every window test, created after the command line
// is read, so that listing the tests needs no display; the tests' own settings folder.

#include "window/scheduling/HandlerGuard.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "support/FakeDialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // Headless unless a test program is told otherwise.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings the tests write, and those of the programs they start, stay in a folder of
  // their own, never the user's.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  // An error that slips past a window's own guard fails the test that caused it.
  TUnexpectedDialogs unexpected;
  TGuardedApplication application(argc, argv, unexpected);
  QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  return RUN_ALL_TESTS();
}
