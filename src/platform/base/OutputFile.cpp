#include "platform/base/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace tw {

namespace {

constexpr int kMaxLinks = 40;  // as the system's own path lookup allows

std::string Because(const char* what, int error) { return std::string(what) + " (" + std::strerror(error) + ")"; }

/// Why a file of this kind is not written to; empty for a regular file.
std::string KindRefused(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "is a folder, not a file";
  if (S_ISLNK(st.st_mode)) return "is a link, not a file";
  return "is not a regular file (a device or a pipe)";
}

bool WriteAll(int fd, std::string_view bytes, int& error) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

/// A name beside `target` that no other write uses, hidden as a part-written file.
fs::path PartName(const fs::path& target) {
  static std::atomic<unsigned> count{0};
  return target.parent_path() / ("." + target.filename().string() + "." + std::to_string(::getpid()) + "-" +
                                 std::to_string(count.fetch_add(1)) + ".part");
}

}  // namespace

std::string OutputFile::FinalTarget(const std::string& path) {
  fs::path p(path);
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
    fs::path to = fs::read_symlink(p, ec);
    if (ec) break;
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  return p.string();
}

bool OutputFile::Append(const std::string& path, std::string_view bytes, std::string& why) {
  why.clear();
  // What is there is looked at before it is opened: opening a device can already act on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    why = KindRefused(st);
    if (!why.empty()) return false;
  }
  // Without blocking, so that a FIFO made meanwhile fails at once instead of hanging the open.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int e = errno;
    why = e == EISDIR  ? "is a folder, not a file"
          : e == ENXIO ? "is not a regular file (a device or a pipe)"
                       : Because("cannot be opened for writing", e);
    return false;
  }
  if (::fstat(fd, &st) != 0) {
    why = Because("cannot be examined", errno);
  } else {
    why = KindRefused(st);
  }
  int error = 0;
  if (why.empty() && !WriteAll(fd, bytes, error)) {
    why = Because("cannot be written", error);
    // No part of a line stays behind to spoil the next one.
    if (::ftruncate(fd, st.st_size) != 0) why += ", and what was written of it stays";
  }
  if (::close(fd) != 0 && why.empty()) why = Because("cannot be written", errno);
  return why.empty();
}

bool OutputFile::Replace(const std::string& path, std::string_view bytes, std::string& why,
                         const ReplaceOptions& options) {
  why.clear();
  const fs::path target(options.followFinalLink ? FinalTarget(path) : path);
  struct stat st {};
  const bool exists = ::lstat(target.c_str(), &st) == 0;
  if (exists) {
    why = KindRefused(st);
    if (S_ISLNK(st.st_mode) && options.followFinalLink) why = "is a loop of links";
    if (!why.empty()) return false;
    // A file the user may not write to is not replaced either, though the rename below could.
    if (::access(target.c_str(), W_OK) != 0) {
      why = Because("cannot be written", errno);
      return false;
    }
  } else if (errno != ENOENT) {
    why = Because("cannot be reached", errno);
    return false;
  }
  if (options.makeFolder && !exists && !target.parent_path().empty()) {
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    if (ec) {
      why = "is in a folder that cannot be made (" + ec.message() + ")";
      return false;
    }
  }
  const fs::path part = PartName(target);
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = Because("cannot be written", errno);
    return false;
  }
  if (exists) ::fchmod(fd, st.st_mode & 0777);  // the new file keeps the old one's permissions
  // Synced before the rename, so that a crash leaves the old file or the whole new one.
  int error = 0;
  bool written = WriteAll(fd, bytes, error);
  if (written && ::fsync(fd) != 0) {
    written = false;
    error = errno;
  }
  if (::close(fd) != 0 && written) {
    written = false;
    error = errno;
  }
  if (!written) {
    ::unlink(part.c_str());
    why = Because("cannot be written", error);
    return false;
  }
  if (::rename(part.c_str(), target.c_str()) != 0) {
    const int e = errno;
    ::unlink(part.c_str());
    why = Because("cannot be replaced", e);
    return false;
  }
  return true;
}

}  // namespace tw
