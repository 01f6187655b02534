/*
 * Keeps the program's settings in file-wide variables behind static accessors, so every caller
 * shares one state. The data folder is worked out at its first read unless one was set before,
 * while the asset folder starts as the build's TW_ASSET_DIR.
 */
#include "platform/base/Application.h"

#include <cstdlib>

namespace tw {

namespace {
std::string s_dataPath;
std::string s_assetPath = TW_ASSET_DIR;
int s_targetFrameRate = -1;
bool s_headless = false;
bool s_quit = false;
}  // namespace

const std::string& Application::ProductName() {
  static const std::string name = "Trailweave";
  return name;
}
const std::string& Application::Version() {
  static const std::string v = "0.1.0";
  return v;
}
const std::string& Application::Platform() {
#if defined(__ANDROID__)
  static const std::string p = "Android";
#else
  static const std::string p = "Linux";
#endif
  return p;
}
bool Application::IsMobilePlatform() {
#if defined(__ANDROID__)
  return true;
#else
  return false;
#endif
}
int Application::TargetFrameRate() { return s_targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { s_targetFrameRate = fps; }
const std::string& Application::DataPath() {
  // Empty stands for not chosen yet, so setting an empty path brings the default back at the next
  // read.
  if (s_dataPath.empty()) s_dataPath = DefaultDataPath();
  return s_dataPath;
}
void Application::SetDataPath(std::string path) { s_dataPath = std::move(path); }
const std::string& Application::AssetPath() { return s_assetPath; }
void Application::SetAssetPath(std::string path) { s_assetPath = std::move(path); }
bool Application::IsHeadless() { return s_headless; }
void Application::SetHeadless(bool on) { s_headless = on; }
// The request stays up until ClearQuit lowers it.
void Application::Quit() { s_quit = true; }
bool Application::QuitRequested() { return s_quit; }
void Application::ClearQuit() { s_quit = false; }

std::string Application::DefaultDataPath() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A variable that is set but empty counts as unset; with neither usable the result is
  // ./.local/share/trailweave, under the working directory.
  if (xdg && *xdg) return std::string(xdg) + "/trailweave";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/trailweave";
}

}  // namespace tw
