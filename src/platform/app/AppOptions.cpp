/*
 * Turns the program's arguments into an AppOptions and supplies the text that --help prints.
 * Parsing walks the arguments once from left to right and writes accepted values straight into the
 * caller's struct. The first bad option ends the walk with false and a message in `error`, while
 * fields stored before it keep their new values. RunApp parses before anything else and looks at
 * the help flag only after success, so `--help --bogus` reports the unknown option.
 */
#include "platform/app/AppOptions.h"

#include "platform/math/NumberText.h"

namespace tw {

// RunApp writes this raw string to stdout unchanged, line breaks included. The defaults it quotes,
// such as 540x960, are set in AppOptions, so a change there has to be repeated here by hand.
std::string HelpText() {
  return R"(Usage: trailweave [options]

Plays Trailweave. With no options it opens a window and plays the saved level;
hold the left mouse button (or a touch) to weave the two runners, release to
let them swing out.

Options:
  --help               show this text and exit
  --headless           run without a window on a virtual clock of 1/30 s a frame
                       (repeatable for a seed and an input script); frames are
                       drawn offscreen so that screenshots work
  --no-render          with --headless: do not draw at all (fastest)
  --debug              show the frame time and the graphics and system labels
  --frames N           stop after N frames
  --seconds S          stop after S seconds (virtual seconds when headless; inf:
                       no limit)
  --seed N             seed of the random numbers
  --data-dir DIR       folder of saved progress, settings and service logs
                       (default: $XDG_DATA_HOME/trailweave or ~/.local/share/trailweave)
  --level N            start at level N instead of the saved level
  --layout FILE        play the level layout text in FILE instead of the shipped one
  --scene NAME         start with scene NAME: game (the runner, default)
                       tracks (the deformable track surfaces and the drawing tool)
                       paint (splat painting: painters, the paint controller)
  --export FILE        where the tracks scene's EXPORT writes its canvas PNG
                       (default: track_canvas.png in the data folder)
  --input FILE         scripted input, one event a line:
                         FRAME down [X Y]   press (mouse button / touch)
                         FRAME up [X Y]     release
                         FRAME move X Y     move the pointer
                         FRAME right down|up [X Y], FRAME middle down|up [X Y]
                                            the other mouse buttons
                         FRAME key NAME down|up
                         FRAME touch ID down|move|up [X Y]
                                            finger ID (0 to 2147483647); move
                                            needs X Y
                         FRAME wheel STEPS  turn the mouse wheel (positive: away
                                            from you)
                       frames count from 1; X Y are pixels from the bottom left
                       (the screen centre when left out)
  --screenshot FILE    write the last frame as a PNG file
  --screenshot-frame N write the screenshot after frame N instead of the last
  --size WxH           window or offscreen size in pixels (default 540x960)
  --surface-worker     the level's dig surface takes its tracks on a worker thread
)";
}

// Fields of options that are not given are left alone, so their defaults must already be in `o`.
// When an option with a value is repeated, the last one counts.
bool ParseCommandLine(int argc, const char* const* argv, AppOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Moves the loop's own `i` onto the value, so the next round starts at the following option.
    // The argument is taken whatever it looks like: `--input --debug` reads "--debug" as the file
    // name.
    auto value = [&](std::string& v) {
      if (i + 1 >= argc) {
        error = a + " needs a value";
        return false;
      }
      v = argv[++i];
      return true;
    };
    // Stores into `v` only after the text has parsed and reached `min`. With a minimum of 0,
    // `--frames -5` fails here, which keeps -1 free to mean no limit.
    auto integer = [&](int64_t& v, int64_t min) {
      std::string s;
      if (!value(s)) return false;
      auto n = ParseIntText(s);
      if (!n || *n < min) {
        error = a + " needs a whole number of at least " + std::to_string(min) + ", not '" + s + "'";
        return false;
      }
      v = *n;
      return true;
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--surface-worker") {
      o.surfaceWorker = true;
    } else if (a == "--no-render") {
      o.noRender = true;
    } else if (a == "--debug") {
      o.debugDisplays = true;
    } else if (a == "--frames") {
      if (!integer(o.frames, 0)) return false;
    } else if (a == "--seconds") {
      std::string s;
      if (!value(s)) return false;
      auto v = ParseDoubleText(s);
      // Written so that NaN fails too; an infinite time ("inf") is taken: it is no time limit,
      // as a huge one is.
      if (!v || !(*v >= 0)) {
        error = "--seconds needs a number of at least 0, not '" + s + "'";
        return false;
      }
      o.seconds = *v;
    } else if (a == "--seed") {
      int64_t v = 0;
      if (!integer(v, 0)) return false;
      // The minimum of 0 means the cast to unsigned keeps the value. seedSet is needed because 0
      // is itself a valid seed.
      o.seed = static_cast<uint64_t>(v);
      o.seedSet = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return false;
      // RunApp keeps the default folder when dataDir is empty, so an empty value would otherwise
      // be ignored silently.
      if (o.dataDir.empty()) {
        error = "--data-dir needs a folder, not an empty text";
        return false;
      }
    } else if (a == "--level") {
      int64_t v = 0;
      if (!integer(v, 1)) return false;
      // Tested while the number is still 64 bits wide, so the cast to int cannot cut it off.
      if (v > 100000) {
        error = "--level is at most 100000";
        return false;
      }
      o.level = static_cast<int>(v);
    } else if (a == "--layout") {
      if (!value(o.layoutFile)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
      if (o.scene.empty()) {
        error = "--scene needs a scene name";
        return false;
      }
    } else if (a == "--export") {
      if (!value(o.exportFile)) return false;
    } else if (a == "--input") {
      if (!value(o.inputFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--screenshot-frame") {
      if (!integer(o.screenshotFrame, 1)) return false;
    } else if (a == "--size") {
      std::string s;
      if (!value(s)) return false;
      auto x = s.find('x');
      // Without an 'x' both halves become nullopt and get the same error as a bad number.
      // `640x480` splits at index 3 into "640" and "480".
      auto w = x == std::string::npos ? std::nullopt : ParseIntText(s.substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : ParseIntText(s.substr(x + 1));
      if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192) {
        error = "--size needs WIDTHxHEIGHT in pixels (16 to 8192), not '" + s + "'";
        return false;
      }
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
    } else {
      error = "unknown option '" + a + "' (see --help)";
      return false;
    }
  }
  // Waits until the loop is done so that the two options may come in either order. RunApp counts a
  // frame before comparing, so with `--frames 100` a screenshot at frame 100 is still taken, but
  // 101 would never be reached.
  if (o.screenshotFrame > 0 && o.frames >= 0 && o.screenshotFrame > o.frames) {
    error = "--screenshot-frame " + std::to_string(o.screenshotFrame) + " is past the last frame (--frames " +
            std::to_string(o.frames) + ")";
    return false;
  }
  return true;
}

}  // namespace tw
