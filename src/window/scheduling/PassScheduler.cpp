/*
 * Counts running handlers and open dialogs, and derives from both whether a request runs, is
 * dropped or is remembered. Remembered requests share one flag, which is answered by Redraw once
 * both counts are back at zero.
 */
#include "window/scheduling/PassScheduler.h"

#include <utility>

TPassScheduler::TPassScheduler(std::function<void()> redraw, std::function<void(std::exception_ptr)> report)
    : Redraw(std::move(redraw)), Report(std::move(report)) {}

TPassScheduler::TState TPassScheduler::State() const {
  // Waits is tested first because a handler that opened a dialog still counts in Handlers.
  if (Waits > 0) return TState::Waiting;
  return Handlers > 0 ? TState::Running : TState::Idle;
}

void TPassScheduler::Handle(const std::function<void()>& handler) noexcept {
  if (State() == TState::Waiting) return;
  RunHandler(handler);
}

void TPassScheduler::RequestRedraw(const std::function<void()>& handler) noexcept {
  if (State() != TState::Idle) {
    RedrawDeferred = true;
    return;
  }
  RunHandler(handler);
}

void TPassScheduler::Pass(const std::function<void()>& pass) {
  if (State() == TState::Waiting || PassRunning) {
    RedrawDeferred = true;
    return;
  }
  // The destructor clears the flag even when pass throws; otherwise every later pass would be
  // deferred.
  struct TPassEnd {
    bool& Running;
    ~TPassEnd() { Running = false; }
  } end{PassRunning};
  PassRunning = true;
  pass();
}

void TPassScheduler::RunHandler(const std::function<void()>& handler) noexcept {
  Guarded(handler);
  // Does nothing for a nested handler, since the outer one keeps Handlers above 0.
  RunDeferred();
}

void TPassScheduler::Guarded(const std::function<void()>& handler) noexcept {
  ++Handlers;
  try {
    handler();
  } catch (...) {
    // Still Running: a repaint while the report is open waits for it like any other.
    try {
      Report(std::current_exception());
    } catch (...) {
      // The report itself failed; there is nobody left to tell.
    }
  }
  --Handlers;
}

void TPassScheduler::RunDeferred() noexcept {
  // The flag is cleared before the redraw, so a request arriving during it causes another round;
  // three requests deferred earlier cost one redraw.
  while (State() == TState::Idle && RedrawDeferred) {
    RedrawDeferred = false;
    Guarded(Redraw);
  }
}

void TPassScheduler::EndWait() noexcept {
  --Waits;
  // With a handler still on the stack, its own RunHandler answers the deferred redraw.
  if (Waits == 0 && Handlers == 0) RunDeferred();
}

void TWaitingDialogs::ShowMessage(const std::string& text) {
  Scheduler.Wait([&] { Dialogs.ShowMessage(text); });
}

void TWaitingDialogs::ShowError(const std::string& text) {
  Scheduler.Wait([&] { Dialogs.ShowError(text); });
}

bool TWaitingDialogs::ConfirmWarning(const std::string& text) {
  return Scheduler.Wait([&] { return Dialogs.ConfirmWarning(text); });
}

void TWaitingDialogs::ShowGeneralError(const std::string& message) {
  Scheduler.Wait([&] { Dialogs.ShowGeneralError(message); });
}
