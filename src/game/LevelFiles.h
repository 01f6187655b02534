#pragma once
#include <optional>
#include <string>

/// The shipped layout texts in the asset folder.
namespace LevelFiles {
/// assets/levels/levels.txt: every level's layout, entries separated by "#".
std::string LayoutPath();
/// assets/levels/after_sequence.txt: the levels replayed after the last layout.
std::string AfterSequencePath();
/// The whole file, or nothing (logged) when it cannot be read.
std::optional<std::string> Read(const std::string& path);
}  // namespace LevelFiles
