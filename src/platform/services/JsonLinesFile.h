#pragma once
#include <string>
#include <vector>

namespace tw {

/// Appends lines of JSON to a file, making its folder when missing. A failure (a path that is
/// no regular file, a full disk) is logged with its reason and the lines are dropped: a service
/// log never stops the game.
class JsonLinesFile {
 public:
  /// Appends `lines`, each ended by a newline; false (logged) when they were not written.
  static bool Append(const std::string& path, const std::vector<std::string>& lines);
  /// Seconds since 1970, the "time" of every line.
  static double Now();
};

}  // namespace tw
