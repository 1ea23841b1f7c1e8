// What ends a background work reaches the window by its type: running out of memory is told as
// such whatever the exception's text says (another library's allocation failure has its own).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <optional>
#include <stdexcept>

#include "window/convergence/BackgroundJob.h"

namespace {

// Still a std::bad_alloc by inheritance, but with its own text, so a job that recognised the
// failure by comparing what() would miss it.
struct TOtherLibrarysBadAlloc : std::bad_alloc {
  const char* what() const noexcept override { return "bad allocation"; }
};

// Runs thrower as the job's work and returns the failure the job reports. Events are processed by
// hand while the job runs, because the test has no running event loop to deliver them. After ten
// seconds the wait ends, and a report that never came shows as an empty optional.
std::optional<TJobFailure> FailureOf(const std::function<void()>& thrower) {
  QObject receiver;
  TBackgroundJob job(receiver);
  std::optional<TJobFailure> failure;
  job.Start([&](const std::atomic<bool>&, const TBackgroundJob::TPost&) { thrower(); }, [] {},
            [&](const TJobFailure& reported) { failure = reported; });
  QElapsedTimer timer;
  timer.start();
  while (job.Running() && timer.elapsed() < 10000) QCoreApplication::processEvents();
  return failure;
}

TEST(BackgroundJobTest, AFailureIsToldByItsType) {
  // Running out of memory is carried by the flag alone and leaves the message empty. For other
  // errors the message is the exception's text, or "?" where there is none to show.
  const struct {
    const char* Case;
    std::function<void()> Thrower;
    bool OutOfMemory;
    const char* Message;
  } Cases[] = {
      {"the standard library's", [] { throw std::bad_alloc(); }, true, ""},
      {"with another text", [] { throw TOtherLibrarysBadAlloc(); }, true, ""},
      {"an error that only reads like it", [] { throw std::runtime_error("std::bad_alloc"); }, false, "std::bad_alloc"},
      {"an error without text", [] { throw std::runtime_error(""); }, false, "?"},
      {"no std::exception", [] { throw 7; }, false, "?"},
  };
  for (const auto& c : Cases) {
    SCOPED_TRACE(c.Case);
    const std::optional<TJobFailure> failure = FailureOf(c.Thrower);
    // Must stop the test here, since the next lines dereference the optional.
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->OutOfMemory, c.OutOfMemory);
    EXPECT_EQ(failure->Message, c.Message);
  }
}

} // namespace
