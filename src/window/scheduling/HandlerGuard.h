#pragma once
// No exception ever crosses the Qt event loop. The window's entry points run through its
// pass scheduler, which reports what ends a handler (ReportUnhandled); the application
// object's notify catches whatever still slips out of any other event.

#include <QApplication>

#include <exception>
#include <utility>

class TDialogs;

// Shows the general error report for an exception caught at a handler's entry point:
// the message of a std::exception, a generic German text for anything else.
void ReportUnhandled(TDialogs& dialogs, std::exception_ptr error) noexcept;

// Runs a handler; an exception ends it at that point and is shown as the general error
// report through dialogs, and the program goes on.
template <class THandler>
void RunGuarded(TDialogs& dialogs, THandler&& handler) noexcept {
  try {
    std::forward<THandler>(handler)();
  } catch (...) {
    ReportUnhandled(dialogs, std::current_exception());
  }
}

// The application object; its notify is the last net for exceptions out of any event,
// reported through the dialogs it is given (which must outlive it, or be replaced first).
class TGuardedApplication : public QApplication {
public:
  TGuardedApplication(int& argc, char** argv, TDialogs& dialogs) : QApplication(argc, argv), Reports(&dialogs) {}
  bool notify(QObject* receiver, QEvent* event) override;

  TDialogs& ReportTarget() const { return *Reports; }
  void SetReportTarget(TDialogs& dialogs) { Reports = &dialogs; }

private:
  TDialogs* Reports;
};
