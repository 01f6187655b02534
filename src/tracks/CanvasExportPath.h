#pragma once
#include <optional>
#include <string>

/// Where a surface's canvas may be written: a relative name lands in the data folder, and an
/// absolute path is taken only inside the data folder or when it is the export path the user
/// gave on the command line. Nothing else in the game decides where the file goes.
namespace CanvasExportPath {
/// Allows `path` (given by the user on the command line) as an export target; "" allows none.
void AllowUserPath(const std::string& path);
/// The file to write for `path`, or nothing with the reason in `why`.
std::optional<std::string> Resolve(const std::string& path, std::string& why);
}  // namespace CanvasExportPath
