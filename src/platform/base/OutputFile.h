#pragma once
#include <string>
#include <string_view>

namespace tw {

/// The files the program writes (service logs, screenshots, exported pictures). An output never
/// waits on what it finds at its path: anything but a regular file (a folder, a FIFO, a device)
/// is refused at once, and a write that fails is reported, never taken for success. On failure
/// `why` says what went wrong as it reads after the path ("is a folder, not a file",
/// "cannot be written (No space left on device)"); the caller decides how to log it.
class OutputFile {
 public:
  /// How `Replace` treats its path.
  struct ReplaceOptions {
    bool makeFolder = false;      ///< make the file's missing folders, once the write can go ahead
    bool followFinalLink = true;  ///< a link at the path: write the file it leads to (false: refuse)
  };

  /// Appends `bytes` to the regular file at `path` (following links), making the file when
  /// missing. False when they were not written; then none of them is left in the file.
  static bool Append(const std::string& path, std::string_view bytes, std::string& why);
  /// Replaces the file at `path` by `bytes`: they go into a new file beside it, which is renamed
  /// over it once written whole, so a failure leaves the previous file as it was.
  static bool Replace(const std::string& path, std::string_view bytes, std::string& why, const ReplaceOptions& options);
  /// `Replace` with the default options: links followed, no folder made.
  static bool Replace(const std::string& path, std::string_view bytes, std::string& why) {
    return Replace(path, bytes, why, ReplaceOptions{});
  }
  /// Where a link (or chain of links) at `path` leads, though it may not exist; `path` itself
  /// when it is no link.
  static std::string FinalTarget(const std::string& path);
};

}  // namespace tw
