/*
 * Runs one work at a time on its own thread and brings its results back through the receiver's
 * event queue. Start captures the new generation by value, and each queued update compares it with
 * the member before running. The end of the work travels the same queue, so it comes after the
 * updates the work posted.
 */
#include "window/convergence/BackgroundJob.h"

#include <exception>
#include <new>
#include <optional>
#include <utility>

TBackgroundJob::~TBackgroundJob() { Cancel(); }

void TBackgroundJob::Start(TWork work, TUpdate finished, std::function<void(const TJobFailure&)> failed) {
  Cancel();
  const unsigned generation = ++Generation;
  CancelFlag = std::make_shared<std::atomic<bool>>(false);
  // The thread holds what it reads: the flag, the work and the two ends.
  Thread = std::thread([this, generation, flag = CancelFlag, work = std::move(work), finished = std::move(finished),
                        failed = std::move(failed)] {
    const TPost post = [this, generation](TUpdate update) { Post(generation, std::move(update)); };
    std::optional<TJobFailure> failure;
    try {
      work(*flag, post);
    } catch (const std::bad_alloc&) {
      // Caught before std::exception, its base class, which would otherwise take it as an ordinary
      // message.
      failure = TJobFailure{.OutOfMemory = true};
    } catch (const std::exception& e) {
      failure = TJobFailure{.Message = *e.what() ? e.what() : "?"};
    } catch (...) {
      failure = TJobFailure{.Message = "?"};
    }
    try {
      Post(generation, [this, finished, failed, failure] {
        FRunning = false;
        if (failure)
          failed(*failure);
        else
          finished();
      });
    } catch (...) {
      // No memory even to say so; Cancel or the next Start clears the running state.
    }
  });
  // The queued end cannot clear this too early: it waits until the receiver's thread returns to
  // its event loop.
  FRunning = true;
}

void TBackgroundJob::Cancel() {
  ++Generation;
  FRunning = false;
  if (CancelFlag) CancelFlag->store(true);
  if (Thread.joinable()) Thread.join();
}

void TBackgroundJob::Post(unsigned generation, TUpdate update) {
  QMetaObject::invokeMethod(
      &Receiver,
      [this, generation, update = std::move(update)] {
        if (generation != Generation) return;
        update();
      },
      Qt::QueuedConnection);
}
