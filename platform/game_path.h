// Game paths ("Saves\VX3_36.Sav", "DATA\MainWin赤.bmp") are Shift-JIS strings with '\' or '/'
// between components, written for a file system that ignores letter case. They resolve
// against a host folder component by component.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace platform {

// Resolves a game path below base. Each component is converted to UTF-8 and matched against
// the folder's entries: an exact match first, else one that differs only in ASCII letter
// case. A component that matches nothing keeps the given spelling, so that new files are
// created as named. Returns nullopt when the path would leave base: an absolute path, a
// drive prefix, or a "." or ".." component. Empty components (doubled separators) are skipped.
std::optional<std::filesystem::path> ResolveGamePath(const std::filesystem::path& base,
                                                     std::string_view game_path);

// Finds the entry of folder whose name equals name with ASCII letters folded, preferring an
// exact match. nullopt when there is none.
std::optional<std::string> FindEntryFolded(const std::filesystem::path& folder,
                                           std::string_view utf8_name);

}  // namespace platform
