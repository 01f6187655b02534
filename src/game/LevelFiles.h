#pragma once
#include <cstddef>
#include <optional>
#include <string>

/// The shipped layout texts in the asset folder.
namespace LevelFiles {
/// assets/levels/levels.txt: every level's layout, entries separated by "#".
std::string LayoutPath();
/// assets/levels/after_sequence.txt: the levels replayed after the last layout.
std::string AfterSequencePath();
/// The largest layout file read: far more than any layout a road can hold.
constexpr size_t kMaxLayoutBytes = 4 << 20;
/// The whole file, or nothing (logged) when it cannot be read, is no regular file (a folder, a
/// device, a FIFO) or is larger than kMaxLayoutBytes.
std::optional<std::string> Read(const std::string& path);
}  // namespace LevelFiles
