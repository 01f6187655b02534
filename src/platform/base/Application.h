#pragma once
#include <string>

namespace tw {

/// Application-wide settings the game reads.
class Application {
 public:
  /// "Trailweave"; the prefix of the saved progress keys.
  static const std::string& ProductName();
  static const std::string& Version();
  /// "Linux" on desktop, "Android" on phones.
  static const std::string& Platform();
  static bool IsMobilePlatform();
  /// Frames per second the main loop aims for; -1 means as fast as the display allows.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);
  /// Folder of saved progress, settings and service logs.
  static const std::string& DataPath();
  static void SetDataPath(std::string path);
  /// Folder of shipped files (levels, shaders, fonts).
  static const std::string& AssetPath();
  static void SetAssetPath(std::string path);
  /// True in `--headless` runs.
  static bool IsHeadless();
  static void SetHeadless(bool on);
  /// Asks the main loop to end after the current frame.
  static void Quit();
  static bool QuitRequested();
  static void ClearQuit();
  /// The user's default data folder: $XDG_DATA_HOME/trailweave or ~/.local/share/trailweave.
  static std::string DefaultDataPath();
};

}  // namespace tw
