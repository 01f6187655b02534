#include "tracks/Trevalon_Worker.h"

#include <algorithm>
#include <chrono>
#include <mutex>

#include "tracks/TrackParams_CPUbased.h"

Trevalon_Worker::Trevalon_Worker(TrackParams_CPUbased& record, const void* owner) : record_(record), owner_(owner) {
  thread_ = std::thread([this] { Loop(); });
}

Trevalon_Worker::~Trevalon_Worker() {
  RequestStop();
  Join();
}

void Trevalon_Worker::Queue(const TrackPress& press) {
  waiting_.fetch_add(1);
  std::lock_guard<std::mutex> lock(record_.lock);
  waiting_.fetch_sub(1);
  QueueLocked(press);
}

void Trevalon_Worker::QueueLocked(const TrackPress& press) {
  queue_.push_back(press);
  wake_.notify_one();
}

void Trevalon_Worker::RequestStop() {
  stop_ = true;
  // Taken so that the wake-up cannot fall between the worker's test and its wait.
  std::lock_guard<std::mutex> lock(record_.lock);
  wake_.notify_all();
}

void Trevalon_Worker::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void Trevalon_Worker::Loop() {
  std::unique_lock<std::mutex> lock(record_.lock);
  for (;;) {
    // Idle: sleep until a request or the stop arrives (no sweeping while nothing is asked).
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) break;
    // One sweep presses the oldest requests in the order they came, under the lock, so a reset
    // or a refill of the lists never falls in the middle of a press.
    const size_t take = std::min(queue_.size(), kSweepRequests);
    if (!record_.pressBounds.Valid(record_.storedVertices.size()))
      record_.pressBounds.Rebuild(record_.storedVertices, record_.startingVertices);
    for (size_t k = 0; k < take && !stop_; ++k) {
      ApplyTrackPress(queue_.front(), record_.originalVertices, record_.storedVertices, &record_.pressBounds,
                      &record_.pressed);
      queue_.pop_front();
      ++applied_;
    }
    const int pause = record_.tvl_ThreadSleep;
    if (pause > 0) {
      // The pause lets go of the lock and ends early on a stop.
      wake_.wait_for(lock, std::chrono::milliseconds(pause), [this] { return stop_.load(); });
    } else {
      // No pause asked for: still let a waiting main thread take the lock first (a mutex does
      // not hand itself over, so the worker could otherwise take it back at once, sweep after sweep).
      lock.unlock();
      do std::this_thread::yield();
      while (waiting_.load() > 0 && !stop_);
      lock.lock();
    }
    if (stop_) break;
  }
  ended_ = true;
}
