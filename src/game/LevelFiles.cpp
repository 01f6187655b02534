#include "game/LevelFiles.h"

#include <fstream>
#include <sstream>

#include "platform/app/Application.h"
#include "platform/app/Log.h"

namespace LevelFiles {

std::string LayoutPath() { return tw::Application::AssetPath() + "/levels/levels.txt"; }

std::string AfterSequencePath() { return tw::Application::AssetPath() + "/levels/after_sequence.txt"; }

std::optional<std::string> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    tw::Log::Error("Cannot read the layout file " + path);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace LevelFiles
