/*
 * Rethrows a stored exception to sort it by type and shows it as a general error, also for events
 * delivered through notify.
 */
#include "window/scheduling/HandlerGuard.h"

#include <stdexcept>

#include "platform/Dialogs.h"
#include "window/scheduling/DialogTexts.h"

void ReportUnhandled(TDialogs& dialogs, std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      dialogs.ShowGeneralError(e.what());
    } catch (...) {
      dialogs.ShowGeneralError(UnknownErrorText);
    }
  } catch (...) {
    // The report itself failed; there is nobody left to tell.
  }
}

bool TGuardedApplication::notify(QObject* receiver, QEvent* event) {
  // Stays false if the event throws, so Qt sees it as not handled.
  bool handled = false;
  RunGuarded(*Reports, [&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
