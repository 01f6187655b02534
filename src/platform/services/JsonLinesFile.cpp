/*
 * Joins the lines into one text and appends it in a single call, reporting failure by log and
 * return value.
 */
#include "platform/services/JsonLinesFile.h"

#include <chrono>
#include <filesystem>

#include "platform/base/Log.h"
#include "platform/base/OutputFile.h"

namespace tw {

bool JsonLinesFile::Append(const std::string& path, const std::vector<std::string>& lines) {
  // Nothing to write counts as success, and no folder is made.
  if (lines.empty()) return true;
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // The error code overload does not throw on a filesystem error; a missing folder shows up as a
  // failed append below.
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  std::string why;
  if (!OutputFile::Append(path, text, why)) {
    Log::Warning("Cannot write the service log " + path + ": it " + why + "; " + std::to_string(lines.size()) +
                 (lines.size() == 1 ? " line dropped" : " lines dropped"));
    return false;
  }
  return true;
}

double JsonLinesFile::Now() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tw
