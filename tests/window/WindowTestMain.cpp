// The program's application object for every window test, created after the command line
// is read, so that listing the tests needs no display.

#include "window/HandlerGuard.h"

#include <gtest/gtest.h>

#include "platform/Dialogs.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  TGuardedApplication application(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(ApplicationTitle));
  return RUN_ALL_TESTS();
}
