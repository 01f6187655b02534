/*
 * Writes each progression event straight to its file as one JSON line, once Initialize has set the
 * flag that Report checks.
 */
#include "platform/services/DesktopProgressionAnalytics.h"

#include <cassert>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/JsonLinesFile.h"

namespace tw {

DesktopProgressionAnalytics::DesktopProgressionAnalytics(std::string folder)
    : path_((std::filesystem::path(folder) / FileName()).string()) {}

void DesktopProgressionAnalytics::Initialize() {
  if (initialized_) {
    Log::Warning("Progression analytics: Initialize was called again; ignored");
    return;
  }
  initialized_ = true;
}

void DesktopProgressionAnalytics::Report(const ProgressionEvent& event) {
  // Checked only where asserts are enabled; AddProgressionEvent always passes one to three texts.
  assert(!event.texts.empty() && event.texts.size() <= 3);
  if (!initialized_) {
    Log::Warning(std::string("Progression analytics: a ") + ProgressionStatusName(event.status) +
                 " event before initialisation was dropped");
    // Dropped for good: Initialize does not replay earlier events.
    return;
  }
  nlohmann::ordered_json line;
  line["status"] = ProgressionStatusName(event.status);
  line["progression"] = event.texts;
  // An event without a score has no "score" key, which keeps it distinct from a score of 0.
  if (event.score) line["score"] = *event.score;
  line["time"] = JsonLinesFile::Now();
  JsonLinesFile::Append(path_, {line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)});
}

}  // namespace tw
