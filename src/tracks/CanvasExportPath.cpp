#include "tracks/CanvasExportPath.h"

#include <filesystem>

#include "platform/base/Application.h"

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
}  // namespace

void AllowUserPath(const std::string& path) { UserPath() = path; }

std::optional<std::string> Resolve(const std::string& path, std::string& why) {
  if (path.empty()) {
    why = "no file name";
    return std::nullopt;
  }
  fs::path data = Normal(tw::Application::DataPath());
  if (!UserPath().empty() && Normal(path) == Normal(UserPath())) return Normal(path).string();
  fs::path p(path);
  fs::path target = Normal(p.is_absolute() ? p : data / p);
  if (!Inside(target, data)) {
    why = "it lies outside the data folder " + data.string() + " and is not the export path given on the command line";
    return std::nullopt;
  }
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  return target.string();
}

}  // namespace CanvasExportPath
