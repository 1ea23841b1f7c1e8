#pragma once
// No exception ever crosses the Qt event loop: every entry point from Qt runs through
// RunGuarded, and the application object catches whatever still slips through.

#include <QApplication>

#include <exception>
#include <utility>

// Shows the general error report for an exception caught at a handler's entry point:
// the message of a std::exception, a generic German text for anything else.
void ReportUnhandled(std::exception_ptr error) noexcept;

// Runs a handler; an exception ends it at that point and is shown as the general error
// report, and the program goes on.
template <class THandler>
void RunGuarded(THandler&& handler) noexcept {
  try {
    std::forward<THandler>(handler)();
  } catch (...) {
    ReportUnhandled(std::current_exception());
  }
}

// The application object; its notify is the last net for exceptions out of any event.
class TGuardedApplication : public QApplication {
public:
  TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};
