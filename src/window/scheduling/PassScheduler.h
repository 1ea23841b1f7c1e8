#pragma once
// When a drawing pass runs: the window's one owner of that rule.
//
// Everything runs on one thread, but a modal dialog waits in a nested event loop that still
// delivers the platform's repaint and resize requests, and the progress dialog of a long
// pass lets that loop run too. A pass started there would run inside the waiting one: it
// would reset SumTotal, which the waiting pass goes on adding to, run the take-over stage a
// second time and report its fields again. So every entry point from the platform goes
// through the scheduler, and every dialog opens through it.
//
// States:
//   Idle     nothing of the window runs
//   Running  a handler runs, and with it the pass it may start (the handler's pass)
//   Waiting  a handler or its pass waits in a dialog (a message box, the progress dialog)
//
// What each request does in each state:
//
//   request                       | Idle                 | Running                | Waiting
//   ------------------------------+----------------------+------------------------+----------------------
//   Handle: a handler of user     | runs it -> Running   | runs it inside the     | dropped: the dialog is
//   input (click, key, change,    |                      | running one (a direct  | modal, no input is for
//   activation)                   |                      | call, as handlers nest)| the window meanwhile
//   RequestRedraw: repaint,       | runs it as a handler | deferred               | deferred
//   resize, restore               | -> Running           |                        |
//   Pass: a handler's DrawPlot    | runs it              | runs it; while another | deferred
//                                 |                      | pass runs: deferred    |
//   Wait: a dialog opens          | -> Waiting           | -> Waiting             | stays Waiting
//   the dialog closes             | back to the state it came from
//
// When the outermost handler ends - normally or by an exception, which is reported first -
// the state is Idle again, and a deferred redraw runs now as a handler of its own: one
// redraw pass, however many requests were deferred. A redraw deferred while a dialog was
// open outside any handler runs when that dialog closes.

#include <exception>
#include <functional>
#include <string>

#include "platform/Dialogs.h"

class TPassScheduler {
public:
  enum class TState { Idle, Running, Waiting };

  // redraw: the pass that answers a deferred request (a repaint without computing);
  // report: shows an exception that ended a handler (the general error report).
  TPassScheduler(std::function<void()> redraw, std::function<void(std::exception_ptr)> report);
  TPassScheduler(const TPassScheduler&) = delete;
  TPassScheduler& operator=(const TPassScheduler&) = delete;

  TState State() const;

  // Requests, by the table above. None lets an exception through: an exception ends the
  // handler it came from and goes to report.
  void Handle(const std::function<void()>& handler) noexcept;
  void RequestRedraw(const std::function<void()>& handler) noexcept;
  // Exceptions of the pass reach the handler that asked for it.
  void Pass(const std::function<void()>& pass);

  // Runs dialog (anything that lets the event loop run) in the Waiting state.
  template <class TDialog>
  auto Wait(TDialog&& dialog) -> decltype(dialog()) {
    struct TWaitEnd {
      TPassScheduler& Scheduler;
      ~TWaitEnd() { Scheduler.EndWait(); }
    } end{*this};
    ++Waits;
    return dialog();
  }

private:
  // A handler, then whatever was deferred while it ran (once it leaves the state Idle).
  void RunHandler(const std::function<void()>& handler) noexcept;
  void Guarded(const std::function<void()>& handler) noexcept;
  void RunDeferred() noexcept;
  void EndWait() noexcept;

  std::function<void()> Redraw;
  std::function<void(std::exception_ptr)> Report;
  int Handlers = 0;       // handlers on the stack
  int Waits = 0;          // dialogs open
  bool PassRunning = false;
  bool RedrawDeferred = false;
};

// The dialogs as the window hands them to the core: each one opens in the Waiting state.
class TWaitingDialogs final : public TDialogs {
public:
  TWaitingDialogs(TDialogs& dialogs, TPassScheduler& scheduler) : Dialogs(dialogs), Scheduler(scheduler) {}

  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool ConfirmWarning(const std::string& text) override;
  void ShowGeneralError(const std::string& message) override;

private:
  TDialogs& Dialogs;
  TPassScheduler& Scheduler;
};
