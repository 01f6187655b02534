#include "tracks/CanvasExportPath.h"

#include <filesystem>

#include "platform/base/Application.h"
#include "platform/base/OutputFile.h"
#include "platform/services/DesktopAttribution.h"
#include "platform/services/DesktopEventAnalytics.h"
#include "platform/services/DesktopProgressionAnalytics.h"
#include "platform/services/ServiceSettings.h"
#include "platform/storage/PlayerPrefs.h"

namespace fs = std::filesystem;

namespace CanvasExportPath {

namespace {
std::string& UserPath() {
  static std::string p;
  return p;
}

fs::path Normal(const fs::path& p) {
  std::error_code ec;
  fs::path n = fs::weakly_canonical(fs::absolute(p, ec), ec);
  return ec ? p.lexically_normal() : n;
}

bool Inside(const fs::path& file, const fs::path& folder) {
  auto f = file.begin(), d = folder.begin();
  for (; d != folder.end(); ++d, ++f) {
    if (d->empty()) continue;  // a trailing separator
    if (f == file.end() || *f != *d) return false;
  }
  return f != file.end();
}

/// The game's own files in the data folder, which a picture must never replace: the saved
/// progress (with its journals and the copies set aside), the settings and the service logs.
bool GameFile(const fs::path& file, const fs::path& data) {
  if (Normal(file.parent_path()) != data) return false;
  const std::string name = file.filename().string();
  if (name.rfind(tw::PlayerPrefs::FileName(), 0) == 0) return true;
  for (const char* own : {tw::ServiceSettings::FileName(), tw::DesktopEventAnalytics::FileName(),
                          tw::DesktopProgressionAnalytics::FileName(), tw::DesktopAttribution::FileName()})
    if (name == own) return true;
  return false;
}
}  // namespace

void AllowUserPath(const std::string& path) { UserPath() = path; }

std::optional<std::string> Resolve(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "no file name";
    return std::nullopt;
  }
  fs::path data = Normal(tw::Application::DataPath());
  const bool user = !UserPath().empty() && Normal(path) == Normal(UserPath());
  fs::path p(path);
  fs::path named = user ? Normal(p) : Normal(p.is_absolute() ? p : data / p);
  // A link at the path is judged by where it leads, which is where the file would be written.
  fs::path target = Normal(tw::OutputFile::FinalTarget(named.string()));
  if (!user && !Inside(target, data)) {
    why = (target == named ? "it lies outside the data folder " : "it is a link that leads outside the data folder ") +
          data.string() + " and is not the export path given on the command line";
    return std::nullopt;
  }
  if (GameFile(target, data)) {
    why = "it would replace the game's own " + target.filename().string();
    return std::nullopt;
  }
  return target.string();
}

}  // namespace CanvasExportPath
