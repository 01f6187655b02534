#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/app/AppOptions.h"

namespace tw {

class Engine;

/// What the shipped game (or a test program) gives the app.
struct GameDefinition {
  /// Registers the scenes and applies the options (called once the engine exists).
  std::function<void(Engine&, const AppOptions&)> setup;
  /// Scene loaded at start when `--scene` is not given.
  std::string firstScene;
  /// What `--scene NAME` may name, each with the registered scene it loads.
  std::map<std::string, std::string> namedScenes;
};

/// Parses the command line and runs the main loop until the window closes, the frame or
/// second limit is reached or the game quits. Returns the process exit code.
int RunApp(int argc, const char* const* argv, const GameDefinition& game);

}  // namespace tw
