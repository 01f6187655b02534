/*
 * Reports the graphics text last set and asks the system for its own description at each call.
 */
#include "platform/base/SystemInfo.h"

#include <sys/utsname.h>

namespace tw {

namespace {
// A function-local static is built at first use, so start-up code elsewhere may call this.
std::string& GraphicsText() {
  static std::string text = "None";
  return text;
}
}  // namespace

const std::string& SystemInfo::GraphicsDeviceVersion() { return GraphicsText(); }
void SystemInfo::SetGraphicsDeviceVersion(std::string text) { GraphicsText() = std::move(text); }

std::string SystemInfo::OperatingSystem() {
  utsname u{};
  if (uname(&u) != 0) return "Unknown";
  return std::string(u.sysname) + " " + u.release + " " + u.machine;
}

}  // namespace tw
