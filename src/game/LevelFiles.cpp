/*
 * Builds the two layout paths under the asset folder and reads a text whole, within the size
 * limit.
 */
#include "game/LevelFiles.h"

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/TextFile.h"

namespace LevelFiles {

std::string LayoutPath() { return tw::Application::AssetPath() + "/levels/levels.txt"; }

std::string AfterSequencePath() { return tw::Application::AssetPath() + "/levels/after_sequence.txt"; }

std::optional<std::string> Read(const std::string& path) {
  std::string why;
  auto text = tw::ReadTextFile(path, kMaxLayoutBytes, nullptr, &why);
  if (!text) tw::Log::Error("Cannot read the layout file: " + why);
  // Callers get the empty optional unchanged; the reason for a failure goes to the log alone.
  return text;
}

}  // namespace LevelFiles
