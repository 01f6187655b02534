/*
 * Records attribution calls as JSON lines through JsonLinesFile, with Init required before Start.
 * Nothing is buffered: each accepted call is appended at once, and a failed write does not undo
 * the state flags.
 */
#include "platform/services/DesktopAttribution.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/services/ServiceSettings.h"

namespace tw {

namespace {
// A key or id is never written out; the line only tells whether one was given.
const char* Label(const std::string& secret) { return secret.empty() ? "" : ServiceSettings::kHiddenLabel; }
}  // namespace

DesktopAttribution::DesktopAttribution(std::string folder)
    : path_((std::filesystem::path(folder) / FileName()).string()) {}

void DesktopAttribution::Init(const std::string& devKey, const std::string& appId) {
  if (devKey.empty()) Log::Warning("Attribution: the dev key is empty");
  // Set even for an empty key, which only warns, so Start is still accepted. A repeated Init
  // writes another line.
  initialized_ = true;
  nlohmann::ordered_json line;
  line["call"] = "init";
  line["devKey"] = Label(devKey);
  line["appId"] = Label(appId);
  line["time"] = JsonLinesFile::Now();
  JsonLinesFile::Append(path_, {line.dump()});
}

void DesktopAttribution::Start() {
  if (!initialized_) {
    Log::Warning("Attribution: Start before Init; ignored");
    return;
  }
  // Only the first accepted Start writes a line; later ones return silently.
  if (started_) return;
  started_ = true;
  nlohmann::ordered_json line;
  line["call"] = "start";
  line["time"] = JsonLinesFile::Now();
  JsonLinesFile::Append(path_, {line.dump()});
}

}  // namespace tw
