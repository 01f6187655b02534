#pragma once
#include <atomic>
#include <functional>
#include <memory>

#include "platform/net/HttpResponse.h"

namespace tw {

/// A GET running on the HTTP worker. Its result arrives on the main thread in the frame phase
/// that delivers background work (after LateUpdate): from then on IsDone() is true and the
/// callback, if any, has run.
class HttpAsyncGet {
 public:
  using Callback = std::function<void(const HttpResponse&)>;

  /// True once the result has been delivered on the main thread.
  bool IsDone() const { return done_.load(); }
  /// The result; meaningful once IsDone().
  const HttpResponse& Response() const { return response_; }
  /// No delivery will follow (the request itself may still finish in the background).
  void Cancel() { cancelled_.store(true); }
  /// True once Cancel() was called; the HTTP worker reads it too, to skip a request not begun.
  bool IsCancelled() const { return cancelled_.load(); }

 private:
  friend class Http;
  friend class HttpWorker;
  HttpResponse response_;
  Callback callback_;
  // Atomic: the main thread sets them while an HTTP worker may be reading them.
  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
};

}  // namespace tw
