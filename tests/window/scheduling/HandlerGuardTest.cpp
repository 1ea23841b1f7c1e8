// No exception crosses the event loop: it becomes the general error report.

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/FakeDialogs.h"
#include "window/scheduling/HandlerGuard.h"

namespace {

// A std::exception is reported as its what() text plus a full stop, so "Gleitkommaüberlauf" is
// shown as "Gleitkommaüberlauf.". Four guarded calls give three reports.
TEST(HandlerGuardTest, ExceptionsBecomeTheGeneralErrorReport) {
  TFakeDialogs fake;
  RunGuarded(fake, [] { throw std::runtime_error("Gleitkommaüberlauf"); });
  // An int carries no what() text, so the report falls back to a fixed wording.
  RunGuarded(fake, [] { throw 42; });
  RunGuarded(fake, [] { throw std::runtime_error("'4 ' ist kein gültiger Integerwert"); });
  // A body that returns normally must add no entry.
  RunGuarded(fake, [] {});
  EXPECT_EQ(fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::GeneralError, "Streifenflaeche", "Gleitkommaüberlauf."},
                            {TDialogKind::GeneralError, "Streifenflaeche", "Unbekannter Fehler."},
                            {TDialogKind::GeneralError, "Streifenflaeche", "'4 ' ist kein gültiger Integerwert."},
                        }));
}

// An object whose event handling fails.
class TThrowingObject : public QObject {
public:
  bool event(QEvent*) override { throw std::runtime_error("Ungültige Gleitkommaoperation"); }
};

TEST(HandlerGuardTest, ApplicationCatchesWhatAHandlerLetsThrough) {
  TFakeDialogs fake;
  // The cast is unchecked: the test program must have created its application object as a
  // TGuardedApplication.
  auto& application = *static_cast<TGuardedApplication*>(QCoreApplication::instance());
  // The application outlives this test but fake does not, so the earlier target is kept and put
  // back before fake is destroyed.
  TDialogs& before = application.ReportTarget();
  application.SetReportTarget(fake);
  TThrowingObject receiver;
  QEvent event(QEvent::User);
  // sendEvent passes through the application's notify; the exception ends there and the event
  // counts as not handled.
  EXPECT_FALSE(QCoreApplication::sendEvent(&receiver, &event));
  application.SetReportTarget(before);
  EXPECT_EQ(fake.Shown, (std::vector<TRecordedDialog>{
                            {TDialogKind::GeneralError, "Streifenflaeche", "Ungültige Gleitkommaoperation."}}));
}

} // namespace
