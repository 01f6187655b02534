#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <thread>

#include "tracks/TrackPress.h"

class TrackParams_CPUbased;

/// The background worker of a CPU surface: it takes queued track requests, presses them into
/// the record's stored vertices (a copy of the mesh's vertices) and counts what it applied, so
/// that the main thread hands the result to the mesh. Everything shared is guarded by the
/// record's lock; an idle worker sleeps on a condition.
class Trevalon_Worker {
 public:
  /// Requests pressed in one sweep, at most; the lock is let go between sweeps.
  static constexpr size_t kSweepRequests = 16;

  /// Starts the thread on `record`, which must outlive it (the record joins it when destroyed).
  /// `owner` is the surface that started it: only that surface stops it or takes its results.
  Trevalon_Worker(TrackParams_CPUbased& record, const void* owner);
  /// Stops and joins the thread.
  ~Trevalon_Worker();
  Trevalon_Worker(const Trevalon_Worker&) = delete;
  Trevalon_Worker& operator=(const Trevalon_Worker&) = delete;

  /// Takes the record's lock (waiting at most for one sweep), queues a request and wakes the worker.
  void Queue(const TrackPress& press);
  /// Queues a request and wakes the worker. The caller holds the record's lock.
  void QueueLocked(const TrackPress& press);
  /// Drops the requests not yet applied (a reset comes after them). The caller holds the lock.
  void DropPendingLocked() { queue_.clear(); }
  /// Requests applied so far; grows each time the worker finishes a sweep. Read under the lock.
  uint64_t AppliedLocked() const { return applied_; }
  /// Requests waiting. Read under the lock.
  size_t PendingLocked() const { return queue_.size(); }
  /// Asks the worker to end before its next request and wakes it from any wait.
  void RequestStop();
  /// Waits for the thread to end (after `RequestStop`).
  void Join();
  /// The thread has not ended yet.
  bool Running() const { return !ended_; }
  const void* Owner() const { return owner_; }

 private:
  void Loop();

  TrackParams_CPUbased& record_;
  const void* owner_;
  std::deque<TrackPress> queue_;
  std::condition_variable wake_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> ended_{false};
  /// Main-thread calls waiting for the lock: the worker lets them in before its next sweep.
  std::atomic<int> waiting_{0};
  uint64_t applied_ = 0;
  std::thread thread_;
};
