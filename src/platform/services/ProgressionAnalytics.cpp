/*
 * Builds progression events from separate texts and passes them to the virtual Report, so each
 * service only has to handle a finished event. Both AddProgressionEvent overloads share MakeEvent
 * and differ only in the score.
 */
#include "platform/services/ProgressionAnalytics.h"

namespace tw {

const char* ProgressionStatusName(ProgressionStatus status) {
  switch (status) {
    case ProgressionStatus::Undefined: return "Undefined";
    case ProgressionStatus::Start: return "Start";
    case ProgressionStatus::Complete: return "Complete";
    case ProgressionStatus::Fail: return "Fail";
  }
  return "?";
}

namespace {
ProgressionEvent MakeEvent(ProgressionStatus status, const std::string& p1, const std::string& p2,
                           const std::string& p3) {
  ProgressionEvent e;
  e.status = status;
  // Only trailing empty texts are removed: "A", "", "" becomes one text, while "A", "", "C" keeps
  // all three so that positions hold. The first text stays even when empty, so there is always at
  // least one.
  e.texts = {p1, p2, p3};
  while (e.texts.size() > 1 && e.texts.back().empty()) e.texts.pop_back();
  return e;
}
}  // namespace

void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                               const std::string& progression2, const std::string& progression3) {
  Report(MakeEvent(status, progression1, progression2, progression3));
}

void ProgressionAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& progression1,
                                               const std::string& progression2, const std::string& progression3,
                                               int score) {
  ProgressionEvent e = MakeEvent(status, progression1, progression2, progression3);
  // Any value marks the score as present, including 0.
  e.score = score;
  Report(e);
}

}  // namespace tw
