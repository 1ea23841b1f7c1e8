#pragma once
// Feedback during a long compute pass: after a delay a modal progress dialog with a cancel
// button appears; short passes never show it.

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>

#include <cstdint>

class TPassProgress {
public:
  // delayMs: how long a pass runs before the dialog shows; intervalMs: least time between
  // two updates of the dialog (each update lets the event loop run).
  explicit TPassProgress(QWidget* owner, int delayMs = 500, int intervalMs = 50);
  ~TPassProgress();
  TPassProgress(const TPassProgress&) = delete;
  TPassProgress& operator=(const TPassProgress&) = delete;

  // From the next pass on: the delay before the dialog shows and the least time between two
  // updates, in milliseconds (tests shorten both to cancel a pass through the dialog).
  void SetTiming(int delayMs, int intervalMs) {
    DelayMs = delayMs;
    IntervalMs = intervalMs;
  }

  // A pass begins: starts the clock.
  void Begin();
  // done of total subintervals computed; false once the user has cancelled.
  bool Report(std::int64_t done, std::int64_t total);
  // The pass has ended: the dialog goes away.
  void End();

  // The dialog while it is shown, else nullptr.
  QProgressDialog* Dialog() const { return FDialog; }

private:
  QWidget* Owner;
  int DelayMs;
  int IntervalMs;
  QElapsedTimer PassClock;
  QElapsedTimer UpdateClock;
  QPointer<QProgressDialog> FDialog;
};
