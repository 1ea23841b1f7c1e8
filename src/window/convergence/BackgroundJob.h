#pragma once
// One computation beside the window's thread, on a thread of its own (which may use every
// core through the core's own threads). The work touches no Qt object: what it finds it hands
// to post, which queues the update to run on the receiver's thread, in order. An update runs
// only while its job is the current one: after Cancel or a new Start, updates still queued
// from the old work are dropped.
//
// Lifetime: the job belongs to the receiver (a member of the window) and cancels and joins its
// thread in its destructor, before the receiver's QObject part goes, which removes whatever
// is still queued for it. So no update ever reaches a window that is gone.

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

// What ended a work that threw: memory ran out (recognised by the exception's type, whatever
// its text), or another error with its message ("?" when it has none).
struct TJobFailure {
  bool OutOfMemory = false;
  std::string Message{};
};

class TBackgroundJob {
public:
  using TUpdate = std::function<void()>;
  using TPost = std::function<void(TUpdate)>;
  // What runs on the thread: read cancel often, hand results to post. May throw; an
  // exception ends the work and reaches failed (on the receiver's thread) as a TJobFailure.
  using TWork = std::function<void(const std::atomic<bool>& cancel, const TPost& post)>;

  // receiver lives on the thread the updates are to run on and outlives the job.
  explicit TBackgroundJob(QObject& receiver) : Receiver(receiver) {}
  ~TBackgroundJob();
  TBackgroundJob(const TBackgroundJob&) = delete;
  TBackgroundJob& operator=(const TBackgroundJob&) = delete;

  // Cancels any work still running, then starts work. finished runs on the receiver's thread
  // after the work's last update, unless the job was cancelled or restarted meanwhile;
  // failed instead of it when the work threw.
  void Start(TWork work, TUpdate finished, std::function<void(const TJobFailure&)> failed);
  // Raises the cancel flag and waits for the thread: the work has ended when this returns.
  // Nothing of it is run afterwards. Does nothing when no work runs.
  void Cancel();
  // True from Start until finished or failed has run, or Cancel.
  bool Running() const { return FRunning; }

private:
  // Queues update for the receiver's thread, to run if generation is still the current one.
  void Post(unsigned generation, TUpdate update);

  QObject& Receiver;
  std::thread Thread;
  std::shared_ptr<std::atomic<bool>> CancelFlag;
  // Read and written on the receiver's thread only; each Start and Cancel counts it up.
  unsigned Generation = 0;
  bool FRunning = false;
};
