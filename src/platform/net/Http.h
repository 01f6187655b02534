#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/HttpAsyncGet.h"
#include "platform/net/HttpResponse.h"

namespace tw {

/// Limits of one request.
struct HttpOptions {
  /// Whole request, connection included.
  double timeoutSeconds = 10.0;
  /// Larger bodies end the request as a network error.
  size_t maxBodyBytes = 1 << 20;
};

/// HTTP GET over libcurl. Only http:// and https:// addresses are accepted, and redirects
/// are followed only to those schemes.
class Http {
 public:
  /// Blocks the calling thread until the response, an error or the time-out.
  static HttpResponse Get(const std::string& url, const HttpOptions& options = {});
  /// Starts a GET on the worker thread; the result is delivered on the main thread in the
  /// deliver phase of a later frame of the current engine.
  static std::shared_ptr<HttpAsyncGet> GetAsync(const std::string& url, HttpAsyncGet::Callback onDone = {},
                                                const HttpOptions& options = {});
  /// Delivers the results that have arrived (the engine calls this every frame; a program
  /// without an engine calls it itself).
  static void DeliverCompleted();
  /// True when `url` starts with http:// or https:// (letter case ignored) and has a host.
  static bool IsAllowedUrl(const std::string& url);
};

}  // namespace tw
