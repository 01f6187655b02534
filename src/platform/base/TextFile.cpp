/*
 * Reads a regular file whole through a plain descriptor, checking its kind and size before the
 * first read. Each failure past the open closes the descriptor and then goes through one helper
 * that fills the optional outputs.
 */
#include "platform/base/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tw {

std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes, TextFileError* error,
                                        std::string* message) {
  auto fail = [&](TextFileError e, const std::string& why) -> std::optional<std::string> {
    if (error) *error = e;
    if (message) *message = path + " " + why;
    return std::nullopt;
  };
  // Reset at the start, so a reused variable holds no old error after success; the message is left
  // as it was.
  if (error) *error = TextFileError::None;
  // Opened without blocking, so that a FIFO with no writer does not hang the open.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (e == ENOENT) return fail(TextFileError::Missing, "does not exist");
    if (e == EISDIR) return fail(TextFileError::NotAFile, "is a folder, not a file");
    return fail(TextFileError::Unreadable, std::string("cannot be opened (") + std::strerror(e) + ")");
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // When fstat itself fails, st is still zeroed, so this is false and the second wording is
    // used.
    const bool folder = S_ISDIR(st.st_mode);
    ::close(fd);
    return fail(TextFileError::NotAFile,
                folder ? "is a folder, not a file" : "is not a regular file (a device or a pipe)");
  }
  // Checked before the reserve below, so the memory set aside stays within the limit.
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(TextFileError::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::string text;
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, since close may change errno.
      const int e = errno;
      ::close(fd);
      return fail(TextFileError::Unreadable, std::string("cannot be read (") + std::strerror(e) + ")");
    }
    if (n == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<size_t>(n) > maxBytes) {
      ::close(fd);
      // With a limit of 100 and 90 bytes held, a read of 20 is refused, while one of 10 still
      // fits.
      return fail(TextFileError::TooLarge, "is larger than " + std::to_string(maxBytes) + " bytes");
    }
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

}  // namespace tw
