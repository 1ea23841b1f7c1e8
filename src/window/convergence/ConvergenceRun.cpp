#include "window/convergence/ConvergenceRun.h"

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "convergence/MissedExtremes.h"
#include "integral/IntegralTerm.h"
#include "integral/TypedBound.h"
#include "platform/FloatEnvironment.h"
#include "window/scheduling/HandlerGuard.h"

namespace {

// The longest a search for the smallest n keeps the window waiting; it then answers with what
// it has found.
constexpr std::chrono::milliseconds SearchTimeLimit{10000};

} // namespace

TConvergenceRun::~TConvergenceRun() { Cancel(); }

TBackgroundJob::TUpdate TConvergenceRun::Guarded(TBackgroundJob::TUpdate update) {
  return [this, update = std::move(update)] { RunGuarded(Dialogs, update); };
}

void TConvergenceRun::StartTable(const TShownTask& task) {
  TableJob.Cancel();
  // Compiled here, on the window's thread, from a parse of its own: the form's engine may
  // hold another term (the square-root check parses the roots' arguments into it).
  std::shared_ptr<const TIntegralTerm> term = ParseIntegralTerm(task.Term);
  // The work reads only its captures; what it finds reaches the window as queued updates.
  TableJob.Start(
      [this, task, term](const std::atomic<bool>& cancel, const TBackgroundJob::TPost& post) {
        EnsureFloatEnvironment();
        TIntegralReport report;
        if (term)
          report = ComputeIntegral(*term, TypedBound(task.AText, task.A), TypedBound(task.BText, task.B),
                                   {.Cancel = &cancel, .WithArea = true});
        else
          report.Integral.Outcome = TIntegralOutcome::DoesNotExist;  // no term: f is defined nowhere
        if (cancel) return;
        post(Guarded([this, report] { emit IntegralComputed(report); }));
        const std::optional<std::int64_t> missedAt =
            term ? FirstPartCountMissingAnExtreme(*term, task.A, task.B, &cancel) : std::nullopt;
        if (cancel) return;
        post(Guarded([this, missedAt] { emit ExtremesChecked(missedAt); }));
        // The sums run on the stored bounds: their distances are to the integral over those.
        const bool integral = report.Stored.Outcome == TIntegralOutcome::Value;
        const TConvergenceTask table{.Term = task.Term,
                                     .A = task.A,
                                     .B = task.B,
                                     .Largest = ConvergenceLargestPartCount,
                                     .Integral = integral ? std::optional(report.Stored.Value) : std::nullopt,
                                     .IntegralBound = integral ? report.Stored.Bound : 0};
        ComputeConvergenceTable(
            table, [&](const TConvergenceRow& row) { post(Guarded([this, row] { emit RowComputed(row); })); }, &cancel);
      },
      Guarded([this] { emit TableCompleted(); }),
      [this](const TJobFailure& failure) { Guarded([this, failure] { emit Failed(failure); })(); });
}

void TConvergenceRun::StartSearch(const TShownTask& shown, long double tolerance) {
  const TToleranceTask task{
      .Term = shown.Term, .A = shown.A, .B = shown.B, .Tolerance = tolerance, .TimeLimit = SearchTimeLimit};
  SearchJob.Start(
      [this, task](const std::atomic<bool>& cancel, const TBackgroundJob::TPost& post) {
        const TToleranceAnswer answer = SmallestPartCount(
            task,
            [&](std::int64_t n, long double difference) {
              post(Guarded([this, n, difference] { emit SearchTested(n, difference); }));
            },
            &cancel);
        post(Guarded([this, answer, tolerance = task.Tolerance] { emit SearchAnswered(answer, tolerance); }));
      },
      Guarded([this] { emit SearchEnded(); }),
      [this](const TJobFailure& failure) { Guarded([this, failure] { emit Failed(failure); })(); });
}

void TConvergenceRun::Cancel() {
  TableJob.Cancel();
  SearchJob.Cancel();
}

void TConvergenceRun::CancelSearch() { SearchJob.Cancel(); }
