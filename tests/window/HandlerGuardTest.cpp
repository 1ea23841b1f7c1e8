// No exception crosses the event loop: it becomes the general error report.

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/FakeDialogs.h"
#include "window/HandlerGuard.h"

namespace {

TEST(HandlerGuardTest, ExceptionsBecomeTheGeneralErrorReport) {
  TFakeDialogs fake;
  // The report's text is what() with a full stop added: "Gleitkommaüberlauf" is expected as
  // "Gleitkommaüberlauf."
  RunGuarded([] { throw std::runtime_error("Gleitkommaüberlauf"); });
  // An int carries no message and is no std::exception, so a fixed text has to stand in.
  RunGuarded([] { throw 42; });
  RunGuarded([] { throw std::runtime_error("'4 ' ist kein gültiger Integerwert"); });
  // Without an exception there is no report: four calls, three recorded dialogs.
  RunGuarded([] {});
  EXPECT_EQ(fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::GeneralError, "Streifenflaeche", "Gleitkommaüberlauf."},
                            {TDialogKind::GeneralError, "Streifenflaeche", "Unbekannter Fehler."},
                            {TDialogKind::GeneralError, "Streifenflaeche", "'4 ' ist kein gültiger Integerwert."},
                        }));
}

// An object whose event handling fails.
class TThrowingObject : public QObject {
public:
  // Throws before looking at the event, so the type sent does not matter.
  bool event(QEvent*) override { throw std::runtime_error("Ungültige Gleitkommaoperation"); }
};

TEST(HandlerGuardTest, ApplicationCatchesWhatAHandlerLetsThrough) {
  TFakeDialogs fake;
  TThrowingObject receiver;
  QEvent event(QEvent::User);
  // No RunGuarded here: sendEvent passes through the application object's notify(), which must
  // catch the exception and report the event as not handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
  EXPECT_EQ(fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::GeneralError, "Streifenflaeche", "Ungültige Gleitkommaoperation."}}));
}

} // namespace
