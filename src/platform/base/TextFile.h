#pragma once
#include <cstddef>
#include <optional>
#include <string>

namespace tw {

/// Why a text file gave nothing.
enum class TextFileError { None, Missing, NotAFile, TooLarge, Unreadable };

/// Reads a whole file of at most `maxBytes`. A path that is no regular file (a folder, a device,
/// a FIFO) is refused without waiting on it, and a file larger than the limit is refused rather
/// than read on and on. On failure `error` (when given) says why and `message` says it in words,
/// naming the path; the caller decides how to log it.
std::optional<std::string> ReadTextFile(const std::string& path, size_t maxBytes, TextFileError* error = nullptr,
                                        std::string* message = nullptr);

}  // namespace tw
