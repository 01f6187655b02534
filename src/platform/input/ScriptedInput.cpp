/*
 * Turns script text into a list of input events sorted by frame, then hands them to Input one
 * frame at a time. Load reads the file and passes its text to Parse, which checks each line and
 * appends the good ones to events_. Parse leaves the list sorted, and QueueFrame relies on that
 * order for its binary search. QueueFrame changes nothing in the list, so a frame can be queued
 * again.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include "platform/base/Log.h"
#include "platform/base/TextFile.h"
#include "platform/math/NumberText.h"

namespace tw {

KeyCode KeyCodeFromName(const std::string& n) {
  static const std::pair<const char*, KeyCode> named[] = {{"Space", KeyCode::Space},
                                                          {"Backspace", KeyCode::Backspace},
                                                          {"Return", KeyCode::Return},
                                                          {"Escape", KeyCode::Escape},
                                                          {"Tab", KeyCode::Tab},
                                                          {"LeftArrow", KeyCode::LeftArrow},
                                                          {"RightArrow", KeyCode::RightArrow},
                                                          {"UpArrow", KeyCode::UpArrow},
                                                          {"DownArrow", KeyCode::DownArrow},
                                                          {"LeftShift", KeyCode::LeftShift},
                                                          {"RightShift", KeyCode::RightShift},
                                                          {"LeftControl", KeyCode::LeftControl},
                                                          {"RightControl", KeyCode::RightControl},
                                                          {"F1", KeyCode::F1},
                                                          {"F2", KeyCode::F2},
                                                          {"F3", KeyCode::F3},
                                                          {"F4", KeyCode::F4}};
  // The match is exact and case-sensitive: "space" matches nothing here or below and ends as None.
  for (auto& [name, k] : named)
    if (n == name) return k;
  // Counts on the codes from A to Z being consecutive: "C" gives A + 2. The digits below work the
  // same way from Alpha0.
  if (n.size() == 1 && n[0] >= 'A' && n[0] <= 'Z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'A'));
  if (n.size() == 6 && n.rfind("Alpha", 0) == 0 && n[5] >= '0' && n[5] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[5] - '0'));
  return KeyCode::None;
}

// New events join those already held, so several scripts can be merged; the return value counts
// this call's events alone.
int ScriptedInput::Parse(const std::string& text, const std::string& sourceName) {
  std::istringstream in(text);
  std::string line;
  int lineNo = 0, count = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::istringstream ls(line);
    std::vector<std::string> w;
    for (std::string t; ls >> t;) w.push_back(t);
    if (w.empty() || w[0][0] == '#') continue;
    auto bad = [&](const std::string& why) {
      Log::Warning(sourceName + ":" + std::to_string(lineNo) + ": " + why + ", line skipped: " + line);
    };
    // The frame must be at least 1, and the size check here is what lets w[1] be read below.
    auto frame = ParseIntText(w[0]);
    if (!frame || *frame < 1 || w.size() < 2) {
      bad("expected a frame number from 1 and an action");
      continue;
    }
    // The centre flag starts true and is cleared only when a position has been parsed.
    Scripted s{*frame, {}, true};
    const std::string& act = w[1];
    // Index of the word where an X Y pair would start; actions with more words in front move it
    // on.
    size_t xyAt = 2;
    if (act == "down" || act == "up" || act == "move") {
      s.event.kind = act == "down" ? InputEvent::Kind::MouseDown
                                   : (act == "up" ? InputEvent::Kind::MouseUp : InputEvent::Kind::MouseMove);
      s.event.id = 0;
    } else if (act == "right" || act == "middle") {
      if (w.size() < 3 || (w[2] != "down" && w[2] != "up")) {
        bad("expected: " + act + " down|up [X Y]");
        continue;
      }
      s.event.kind = w[2] == "down" ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp;
      s.event.id = act == "right" ? 1 : 2;
      xyAt = 3;
    } else if (act == "touch") {
      // The words are read only when the line is long enough; a short line leaves no id and an
      // empty phase, and the test below rejects it.
      auto id = w.size() >= 4 ? ParseIntText(w[2]) : std::nullopt;
      const std::string phase = w.size() >= 4 ? w[3] : "";
      if (!id || (phase != "down" && phase != "move" && phase != "up")) {
        bad("expected: touch ID down|move|up [X Y]");
        continue;
      }
      // A finger id is an int: a larger number would wrap to another finger (or a negative one).
      const auto finger = id.value_or(-1);
      if (finger < 0 || finger > std::numeric_limits<int>::max()) {
        bad("a touch ID is a whole number from 0 to " + std::to_string(std::numeric_limits<int>::max()));
        continue;
      }
      s.event.kind = phase == "down" ? InputEvent::Kind::TouchDown
                     : phase == "up" ? InputEvent::Kind::TouchUp
                                     : InputEvent::Kind::TouchMove;
      s.event.id = static_cast<int>(finger);
      xyAt = 4;
      // Down and up may fall back to the centre but a move may not; six words are the frame,
      // "touch", the ID, "move", X and Y.
      if (phase == "move" && w.size() != 6) {
        bad("touch move needs a position");
        continue;
      }
    } else if (act == "wheel") {
      auto steps = w.size() == 3 ? ParseFloatText(w[2]) : std::nullopt;
      if (!steps) {
        bad("expected: wheel STEPS");
        continue;
      }
      s.event.kind = InputEvent::Kind::Wheel;
      s.event.wheel = *steps;
      // Points past the last word, so the position step below is skipped; the key action does the
      // same.
      xyAt = w.size();
    } else if (act == "key") {
      if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) {
        bad("expected: key NAME down|up");
        continue;
      }
      s.event.key = KeyCodeFromName(w[2]);
      if (s.event.key == KeyCode::None) {
        bad("unknown key " + w[2]);
        continue;
      }
      s.event.kind = w[3] == "down" ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
      xyAt = w.size();
    } else {
      bad("unknown action " + act);
      continue;
    }
    // Exactly two numbers must end the line: both "5 down 10" and "5 down 10 20 30" are rejected.
    if (xyAt < w.size()) {
      auto x = ParseFloatText(w[xyAt]);
      auto y = xyAt + 1 < w.size() ? ParseFloatText(w[xyAt + 1]) : std::nullopt;
      if (!x || !y || xyAt + 2 != w.size()) {
        bad("expected two numbers for the position");
        continue;
      }
      s.event.position = {*x, *y};
      s.centre = false;
    } else if (act == "move") {
      bad("move needs a position");
      continue;
    }
    events_.push_back(s);
    ++count;
  }
  // The sort has to be stable: a down and an up on the same frame must stay in script order.
  // Events from earlier calls come before new ones of the same frame.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const Scripted& a, const Scripted& b) { return a.frame < b.frame; });
  return count;
}

// False means that the file could not be read; a file with bad lines still gives true.
bool ScriptedInput::Load(const std::string& path) {
  std::string why;
  auto text = ReadTextFile(path, kMaxScriptBytes, nullptr, &why);
  if (!text) {
    Log::Error("Cannot read the input script: " + why);
    return false;
  }
  Parse(*text, path);
  return true;
}

void ScriptedInput::QueueFrame(int64_t frame, int screenW, int screenH) const {
  // Finds the first event at or after the frame. With events on frames 1, 4, 4 and 9, frame 4
  // queues the two in the middle, while frame 5 lands on 9 and queues nothing.
  auto it =
      std::lower_bound(events_.begin(), events_.end(), frame, [](const Scripted& s, int64_t f) { return s.frame < f; });
  for (; it != events_.end() && it->frame == frame; ++it) {
    InputEvent e = it->event;
    // The centre is worked out here because Parse has no screen size: 800 by 600 gives (400, 300).
    // It goes into a copy, so a later call can use another size.
    if (it->centre) e.position = {screenW * 0.5f, screenH * 0.5f};
    Input::Queue(e);
  }
}

}  // namespace tw
