#pragma once
#include <cstdint>
#include <string>

namespace tw {

/// The program's command line.
struct AppOptions {
  bool help = false;
  bool headless = false;  ///< no window; a virtual clock of 1/30 s a frame
  int64_t frames = -1;    ///< stop after this many frames
  double seconds = -1;    ///< stop after this many seconds (virtual when headless)
  bool seedSet = false;
  uint64_t seed = 0;
  std::string dataDir;           ///< saved progress and settings; the user's data folder if empty
  int level = -1;                ///< level to play; the saved level if below 1
  std::string inputFile;         ///< scripted input
  std::string screenshot;        ///< PNG written after the last frame
  int64_t screenshotFrame = -1;  ///< write the screenshot after this frame instead of the last
  std::string layoutFile;        ///< layout text to play instead of the shipped one
  std::string scene;             ///< scene to start with, by its command-line name; the game if empty
  std::string exportFile;        ///< where the tracks scene exports its canvas (the data folder if empty)
  int width = 540;
  int height = 960;
  bool noRender = false;       ///< headless without drawing (fast bots and benchmarks)
  bool debugDisplays = false;  ///< show the frame time and system labels
  bool surfaceWorker = false;  ///< the level's dig surface takes its tracks on a worker thread
};

/// Reads the command line; false with a message on a bad option.
bool ParseCommandLine(int argc, const char* const* argv, AppOptions& out, std::string& error);
/// The `--help` text.
std::string HelpText();

}  // namespace tw
