/*
 * Turns each event into a finished JSON line at report time and holds it in `buffer_` until a send
 * or destruction appends them all.
 */
#include "platform/services/DesktopEventAnalytics.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/services/JsonLinesFile.h"

namespace tw {

DesktopEventAnalytics::DesktopEventAnalytics(std::string folder)
    : path_((std::filesystem::path(folder) / FileName()).string()) {}

DesktopEventAnalytics::~DesktopEventAnalytics() { SendEventsBuffer(); }

void DesktopEventAnalytics::ReportEvent(const std::string& name, const EventParams& params) {
  // The line is made now: the caller's map is refilled for its next event.
  nlohmann::ordered_json line;
  line["event"] = name;
  line["params"] = nlohmann::ordered_json::object();
  for (const auto& [key, value] : params) line["params"][key] = value;
  line["time"] = JsonLinesFile::Now();
  // Invalid UTF-8 is replaced, since dump would otherwise throw on it.
  buffer_.push_back(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void DesktopEventAnalytics::SendEventsBuffer() {
  JsonLinesFile::Append(path_, buffer_);
  // Cleared whether or not Append succeeded, so failed lines are not retried.
  buffer_.clear();
}

}  // namespace tw
