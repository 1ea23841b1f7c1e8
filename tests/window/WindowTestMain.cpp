// The program's application object for every window test, created after the command line
// is read, so that listing the tests needs no display.

#include "window/scheduling/HandlerGuard.h"

#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "support/FakeDialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  // An error that slips past a window's own guard fails the test that caused it.
  TUnexpectedDialogs unexpected;
  TGuardedApplication application(argc, argv, unexpected);
  QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  return RUN_ALL_TESTS();
}
