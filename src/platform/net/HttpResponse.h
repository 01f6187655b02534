#pragma once
#include <string>

namespace tw {

/// How a request ended.
enum class HttpResult {
  Success,       ///< a response with a status of 200 to 299
  HttpError,     ///< a response with any other status
  NetworkError,  ///< no usable response: refused address, connection, name, time-out, size
};

/// The outcome of an HTTP GET.
struct HttpResponse {
  HttpResult result = HttpResult::NetworkError;
  /// Status code of the response; 0 when there was none.
  long status = 0;
  std::string body;
  /// What went wrong, for network errors (empty otherwise).
  std::string error;

  bool IsSuccess() const { return result == HttpResult::Success; }
  bool IsHttpError() const { return result == HttpResult::HttpError; }
  bool IsNetworkError() const { return result == HttpResult::NetworkError; }
};

}  // namespace tw
