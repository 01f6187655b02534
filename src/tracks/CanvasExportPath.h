#pragma once
#include <optional>
#include <string>

/// Where a surface's canvas may be written: a relative name lands in the data folder, and an
/// absolute path is taken only inside the data folder or when it is the export path the user
/// gave on the command line. A link at the path counts as the file it leads to, and the game's
/// own files in the data folder (saved progress, settings, service logs) are never targets.
/// Nothing else in the game decides where the file goes.
namespace CanvasExportPath {
/// Allows `path` (given by the user on the command line) as an export target; "" allows none.
void AllowUserPath(const std::string& path);
/// The file to write for `path` (links at it followed), or nothing with the reason in `why`.
/// Makes no folder: the writer does, once the write can go ahead.
std::optional<std::string> Resolve(const std::string& path, std::string& why);
}  // namespace CanvasExportPath
