#pragma once
#include <string>

namespace tw {

/// What the program runs on, for diagnostics.
class SystemInfo {
 public:
  /// The graphics interface in use and its version ("OpenGL 4.5 (Core Profile) Mesa ..."), or
  /// "None" when nothing draws (no window, `--no-render`).
  static const std::string& GraphicsDeviceVersion();
  /// Told by the window back end once its context exists.
  static void SetGraphicsDeviceVersion(std::string text);
  /// The operating system's description ("Linux 6.1.0 x86_64").
  static std::string OperatingSystem();
};

}  // namespace tw
