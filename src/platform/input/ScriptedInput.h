#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace tw {

/// Input read from a script, one event a line: `FRAME down [X Y]`, `FRAME up [X Y]`,
/// `FRAME move X Y` (the primary mouse button, which stands for touch 0 on desktop),
/// `FRAME right down|up [X Y]`, `FRAME middle down|up [X Y]` (the other two mouse buttons),
/// `FRAME touch ID down|move|up [X Y]` (finger ID, from 0), `FRAME key NAME down|up`,
/// `FRAME wheel STEPS`. Frames count from 1 (the first frame);
/// X Y are pixels from the bottom left, the screen centre when left out. Lines starting
/// with '#' and blank lines are skipped; a bad line is logged and skipped.
class ScriptedInput {
 public:
  /// Parses the text; returns the number of events read.
  int Parse(const std::string& text, const std::string& sourceName = "input");
  bool Load(const std::string& path);
  /// The largest script Load reads (a folder, a device or a FIFO is refused too).
  static constexpr size_t kMaxScriptBytes = 64 << 20;
  /// Queues the events of `frame` into Input (as real events would be queued).
  void QueueFrame(int64_t frame, int screenW, int screenH) const;
  size_t Count() const { return events_.size(); }
  int64_t LastFrame() const { return events_.empty() ? 0 : events_.back().frame; }

 private:
  struct Scripted {
    int64_t frame;
    InputEvent event;
    bool centre;
  };
  std::vector<Scripted> events_;
};

/// Key code by its name ("Space", "Backspace", "LeftArrow", "A", "Alpha1"...); None if unknown.
KeyCode KeyCodeFromName(const std::string& name);

}  // namespace tw
