#pragma once
// The computations of the window "Konvergenz", beside the window's thread: the integral
// followed by the table of sums, and the search for the smallest n for a tolerance. Each runs
// on a thread of its own (TBackgroundJob) and reports through the signals below, emitted on
// the window's thread; no exception leaves a slot (the general error report shows it).
// Cancelling or destroying the run stops and joins both first; nothing queued before arrives
// afterwards.

#include <QObject>

#include <cstdint>
#include <optional>
#include <string>

#include "convergence/ConvergenceTable.h"
#include "integral/Integral.h"
#include "convergence/SmallestPartCount.h"
#include "window/convergence/BackgroundJob.h"

class TDialogs;

// The task the window shows: the term in decimal-point form and the interval.
struct TShownTask {
  std::string Term;
  double A = 0;
  double B = 0;
  std::string AText, BText;  // as typed: the integral's task
  bool operator==(const TShownTask&) const = default;
};

class TConvergenceRun final : public QObject {
  Q_OBJECT
public:
  // dialogs shows the general error report of a slot that throws; it must outlive the run.
  explicit TConvergenceRun(TDialogs& dialogs) : Dialogs(dialogs) {}
  ~TConvergenceRun() override;

  // Cancels the table, then computes the integral of task (IntegralComputed) and the rows
  // (RowComputed, in the order of n), ending with TableCompleted or Failed. The term is
  // compiled here, from a parse of its own.
  void StartTable(const TShownTask& task);
  // Cancels any search, then looks for the smallest n (SearchTested as it goes, then
  // SearchAnswered and SearchEnded, or Failed).
  void StartSearch(const TShownTask& task, long double tolerance);
  // Both computations stop within a few milliseconds; when this returns they have ended.
  void Cancel();
  void CancelSearch();

  bool TableRunning() const { return TableJob.Running(); }
  bool SearchRunning() const { return SearchJob.Running(); }

signals:
  void IntegralComputed(const TIntegralReport& report);
  // The smallest n of the table whose upper and lower sums miss a value of f between their
  // sample points; none when no such n was found.
  void ExtremesChecked(std::optional<std::int64_t> missedAt);
  void RowComputed(const TConvergenceRow& row);
  void TableCompleted();
  void SearchTested(std::int64_t n, long double difference);
  void SearchAnswered(const TToleranceAnswer& answer, long double tolerance);
  void SearchEnded();
  void Failed(const TJobFailure& failure);

private:
  // An update as it runs on the window's thread: no exception leaves it. Made on the
  // computing thread, it reads nothing of the run there.
  TBackgroundJob::TUpdate Guarded(TBackgroundJob::TUpdate update);

  TDialogs& Dialogs;
  // Last, so that they are the first to go: they stop their threads before the rest.
  TBackgroundJob TableJob{*this};
  TBackgroundJob SearchJob{*this};
};
