// The install record: where the game and its saves live, kept in a small INI file. It is only
// read, but its folder is created when absent.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A parsed INI file: "[section]" lines, "key=value" lines, ';' and '#' comments. Section and
// key names compare without regard to ASCII case; values are kept as written, trimmed.
class IniFile {
 public:
  static IniFile Parse(std::string_view text);
  static IniFile Load(const std::filesystem::path& path);  // empty when unreadable

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

 private:
  std::map<std::string, std::string> values_;  // "SECTION\nKEY" upper-cased -> value
};

struct InstallSettings {
  std::string folder;       // FOLDER: the install folder, a UTF-8 host path; empty when unset
  std::string save_folder;  // SAVE_FOLDER: the save folder; empty when unset
};

// $XDG_CONFIG_HOME/Quellmarin (default ~/.config/Quellmarin).
std::filesystem::path SettingsFolder();

// Reads FOLDER and SAVE_FOLDER of section [VX3.exe] of Install.ini in SettingsFolder(),
// creating the folder when it is absent.
InstallSettings ReadInstallSettings();

}  // namespace platform
