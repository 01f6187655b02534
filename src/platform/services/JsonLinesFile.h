#pragma once
#include <string>
#include <vector>

namespace tw {

/// Appends lines of JSON to a file, making its folder when missing. A failure is logged
/// and the lines are dropped: a service log never stops the game.
class JsonLinesFile {
 public:
  static bool Append(const std::string& path, const std::vector<std::string>& lines);
  /// Seconds since 1970, the "time" of every line.
  static double Now();
};

}  // namespace tw
