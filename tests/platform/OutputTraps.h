#pragma once
// What an output path can turn out to be when it goes wrong, for tests of the files the program
// writes: a FIFO that would hang a plain write, a device that takes no bytes, a disk that fills.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace tw::test {

/// A FIFO with no reader. Should the code under test regress and block opening or writing it,
/// the guard opens it for reading after a few seconds and drains it, so the write ends and the
/// test fails on `Unblocked()` instead of hanging the suite.
class GuardedFifo {
 public:
  explicit GuardedFifo(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(5))
      : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0600) == 0;
    guard_ = std::thread([this, patience] { Guard(patience); });
  }
  ~GuardedFifo() { Stop(); }
  GuardedFifo(const GuardedFifo&) = delete;
  GuardedFifo& operator=(const GuardedFifo&) = delete;

  const std::string& Path() const { return path_; }
  /// False when the FIFO could not be made.
  bool Made() const { return made_; }
  /// Ends the guard; true when something was written into the FIFO meanwhile (a writer waited on
  /// it until the guard let it through). Called once the writes under test are done.
  bool Unblocked() {
    Stop();
    return unblocked_;
  }

 private:
  void Stop() {
    stop_ = true;
    if (guard_.joinable()) guard_.join();
  }

  void Guard(std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    while (!stop_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (stop_ || !made_) return;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return;
    char buf[65536];
    for (bool last = false; !last;) {
      last = stop_;  // one more read after the stop, for what was written just before it
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n > 0) unblocked_ = true;
      if (n <= 0 && !last) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
  }

  std::string path_;
  bool made_ = false;
  std::atomic<bool> stop_{false}, unblocked_{false};
  std::thread guard_;
};

/// A device that takes no bytes, like /dev/full, at `path` when the test may make one (so that a
/// regressed write cannot replace the system's), else /dev/full itself.
inline std::string FullDevice(const std::string& path) {
  return ::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 ? path : "/dev/full";
}

/// While it lives, files this process writes cannot grow past `bytes`, as on a full disk: a write
/// beyond fails (EFBIG, "File too large") instead of stopping the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    previousSignal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    rlimit limit = previous_;
    limit.rlim_cur = bytes;
    set_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    ::signal(SIGXFSZ, previousSignal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  /// False when the limit could not be set.
  bool Set() const { return set_; }

 private:
  rlimit previous_{};
  void (*previousSignal_)(int) = SIG_DFL;
  bool set_ = false;
};

}  // namespace tw::test
