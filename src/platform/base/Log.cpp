/*
 * Sends each log line to every live capture and then, if echo is on, to standard error. One mutex
 * guards the echo flag and the list of captures, which add themselves when made and take
 * themselves out when destroyed.
 */
#include "platform/base/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace tw {

namespace {
bool s_echo = true;
// Not owned: a capture's destructor removes its pointer under the mutex, so Write never meets a
// dead one.
std::vector<LogCapture*> s_captures;
// A worker thread may log too (a deformable surface's sweep).
std::mutex s_mutex;
}  // namespace

void Log::SetEchoToStderr(bool on) {
  std::lock_guard lock(s_mutex);
  s_echo = on;
}

void Log::Write(LogLevel level, std::string_view text) {
  std::lock_guard lock(s_mutex);
  for (LogCapture* c : s_captures) c->lines_.push_back({level, std::string(text)});
  // Tested after the captures are served, so turning echo off silences printing but not recording.
  if (!s_echo) return;
  const char* prefix = level == LogLevel::Info ? "" : (level == LogLevel::Warning ? "warning: " : "error: ");
  // A string_view need not end in a zero byte, so the length is passed along.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

LogCapture::LogCapture(bool echo) : echo_(echo) {
  std::lock_guard lock(s_mutex);
  prevEcho_ = s_echo;
  s_captures.push_back(this);
  s_echo = echo;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(s_mutex);
  s_captures.erase(std::remove(s_captures.begin(), s_captures.end(), this), s_captures.end());
  // Restoring the saved value works for nested captures because the inner one ends first: with
  // echo on, an outer and inner quiet capture restore false, then true.
  s_echo = prevEcho_;
}

bool LogCapture::Has(std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

bool LogCapture::HasPart(std::string_view part) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.text.find(part) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogLine& l : lines_)
    if (l.level == level) out.push_back(l.text);
  return out;
}

}  // namespace tw
