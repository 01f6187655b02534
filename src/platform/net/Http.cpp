/*
 * Runs HTTP GET requests through libcurl, either blocking on the caller's thread or on a small
 * pool of worker threads. Both ways end in Perform, which turns every outcome into an
 * HttpResponse. An asynchronous request goes from the job queue to a worker and then to a finished
 * list, which is emptied by DeliverCompleted, so callbacks run on the thread that calls it. One
 * mutex guards both queues.
 */
#include "platform/net/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/base/Application.h"
#include "platform/engine/Engine.h"
#include "platform/math/NumberText.h"

namespace tw {

namespace {

// Set by the HttpWorker destructor and polled by transfers on other threads, hence atomic.
std::atomic<bool> s_shuttingDown{false};

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Collects one response body; it lives on the stack of Perform, which outlasts the transfer.
struct Transfer {
  std::string body;
  size_t cap = 0;
  bool overflow = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  // Checked before appending, so the body never grows past the cap, even when the server announces
  // no length.
  if (t->body.size() + n > t->cap) {
    t->overflow = true;
    return 0;  // ends the transfer with a write error
  }
  t->body.append(data, n);
  return n;
}

// A non-zero return makes libcurl abort the transfer.
int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) { return s_shuttingDown.load() ? 1 : 0; }

HttpResponse NetworkError(std::string text) {
  HttpResponse r;
  r.result = HttpResult::NetworkError;
  r.error = std::move(text);
  return r;
}

HttpResponse Perform(const std::string& url, const HttpOptions& options) {
  if (!Http::IsAllowedUrl(url)) return NetworkError("refused address: only http and https addresses are allowed");
  GlobalInit();
  CURL* curl = curl_easy_init();
  if (!curl) return NetworkError("cannot start a request");

  Transfer transfer;
  transfer.cap = options.maxBodyBytes;
  char errorText[CURL_ERROR_SIZE] = {0};
  // At least 1 ms, because libcurl takes 0 as no limit: 0.0004 s would otherwise be cut to 0.
  long timeoutMs = std::max(1L, static_cast<long>(options.timeoutSeconds * 1000.0));
  const std::string agent = Application::ProductName() + "/" + Application::Version();

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // IsAllowedUrl sees only the first address, so redirects need their own protocol limit.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
  // Keeps libcurl from using signals for timeouts, which do not work well with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  // Refuses early when the server announces too large a body; OnData covers the rest.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  // libcurl calls OnProgress only when this is 0.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);

  CURLcode code = curl_easy_perform(curl);
  HttpResponse r;
  if (code == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
    // CURLE_OK means only that the transfer worked: a 404 arrives here too and keeps its body as
    // an HttpError.
    r.result = r.status >= 200 && r.status <= 299 ? HttpResult::Success : HttpResult::HttpError;
    r.body = std::move(transfer.body);
  } else if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
    r = NetworkError("the response body is larger than " + std::to_string(options.maxBodyBytes) + " bytes");
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    r = NetworkError("timed out after " + FloatToText(static_cast<float>(options.timeoutSeconds)) + " s");
  } else {
    // The buffer holds the more detailed text but can stay empty, so the general text for the code
    // stands in.
    r = NetworkError(errorText[0] ? errorText : curl_easy_strerror(code));
  }
  curl_easy_cleanup(curl);
  return r;
}

/// Calls the deliver step every frame of the engine that started a request.
class HttpDeliverSystem final : public EngineSystem {
 public:
  void DeliverCallbacks() override { Http::DeliverCompleted(); }
};

HttpDeliverSystem& DeliverSystem() {
  static HttpDeliverSystem s;
  return s;
}

}  // namespace

/// The threads that run asynchronous requests, and the results waiting for delivery.
class HttpWorker {
 public:
  static HttpWorker& Get() {
    static HttpWorker w;
    return w;
  }

  void Enqueue(std::shared_ptr<HttpAsyncGet> op, std::string url, HttpOptions options) {
    std::lock_guard lock(mutex_);
    // Threads start with the first job, so a program that makes no asynchronous request has none.
    if (threads_.empty())
      for (int i = 0; i < kThreads; ++i) threads_.emplace_back([this] { Run(); });
    jobs_.push_back({std::move(op), std::move(url), options});
    wake_.notify_one();
  }

  // Called by the workers and, for refused addresses, directly by GetAsync.
  void Finish(std::shared_ptr<HttpAsyncGet> op, HttpResponse response) {
    std::lock_guard lock(mutex_);
    done_.emplace_back(std::move(op), std::move(response));
  }

  void Deliver() {
    std::vector<std::pair<std::shared_ptr<HttpAsyncGet>, HttpResponse>> ready;
    {
      std::lock_guard lock(mutex_);
      // Taking the whole list keeps the lock short and lets callbacks run without it. A callback
      // may therefore call GetAsync, which locks the same mutex; results finished meanwhile wait
      // for the next call.
      ready.swap(done_);
    }
    for (auto& [op, response] : ready) {
      // A request cancelled after its transfer ended still gets no callback.
      if (op->cancelled_) continue;
      op->response_ = std::move(response);
      op->done_ = true;
      if (op->callback_) {
        // Moved out first, so whatever the callback captured is released after this one call, even
        // if the caller keeps the op.
        HttpAsyncGet::Callback cb = std::move(op->callback_);
        cb(op->response_);
      }
    }
  }

 private:
  static constexpr int kThreads = 2;
  struct Job {
    std::shared_ptr<HttpAsyncGet> op;
    std::string url;
    HttpOptions options;
  };

  ~HttpWorker() {
    {
      std::lock_guard lock(mutex_);
      // Set under the lock so that a worker between testing the condition and going to sleep
      // cannot miss the wake-up.
      stop_ = true;
    }
    s_shuttingDown = true;  // aborts transfers in flight
    wake_.notify_all();
    // Joining comes last, after the flag and the wake-up, or it would wait for full transfers and
    // sleeping workers.
    for (auto& t : threads_) t.join();
  }

  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        // Stop wins over queued jobs, which are dropped without a result.
        if (stop_) return;
        job = std::move(jobs_.front());
        jobs_.pop_front();
      }
      // Run outside the lock, so the other worker and new requests are not held up. Cancelling is
      // tested only before the start; a running transfer goes on and Deliver discards its result.
      HttpResponse r = job.op->IsCancelled() ? NetworkError("cancelled") : Perform(job.url, job.options);
      Finish(std::move(job.op), std::move(r));
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::pair<std::shared_ptr<HttpAsyncGet>, HttpResponse>> done_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

bool Http::IsAllowedUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;  // blanks and control characters never belong in an address
  std::string lower;
  for (size_t i = 0; i < url.size() && i < 8; ++i)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
  size_t hostStart = 0;
  if (lower.rfind("http://", 0) == 0)
    hostStart = 7;
  else if (lower.rfind("https://", 0) == 0)
    hostStart = 8;
  else
    return false;
  return url.size() > hostStart && url[hostStart] != '/' && url[hostStart] != '?' && url[hostStart] != '#';
}

HttpResponse Http::Get(const std::string& url, const HttpOptions& options) { return Perform(url, options); }

std::shared_ptr<HttpAsyncGet> Http::GetAsync(const std::string& url, HttpAsyncGet::Callback onDone,
                                             const HttpOptions& options) {
  // Set up libcurl on the calling thread: the TLS library keeps per-thread state from it, which
  // the main thread holds for the whole run while worker threads come and go.
  GlobalInit();
  auto op = std::make_shared<HttpAsyncGet>();
  op->callback_ = std::move(onDone);
  // Without a current engine nothing is registered here, and results wait until DeliverCompleted
  // is called.
  if (Engine::HasCurrent()) Engine::Current().AddSystem(&DeliverSystem());
  if (!IsAllowedUrl(url)) {
    // Refused without a thread, but still delivered in the frame phase like any result.
    HttpWorker::Get().Finish(op, Perform(url, options));
    return op;
  }
  HttpWorker::Get().Enqueue(op, url, options);
  return op;
}

void Http::DeliverCompleted() { HttpWorker::Get().Deliver(); }

}  // namespace tw
