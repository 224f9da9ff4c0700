/*
 * Finds the settings folder from the environment, tries to create it, and reads two values from
 * the INI file in it. Parsing fills one flat map, and lookups build their key in the same
 * upper-cased form, so both must change together. An unreadable file and an absent key both end as
 * empty strings.
 */
#include "platform/settings.h"

#include <cstdlib>

#include "platform/file_io.h"

namespace platform {
namespace {

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

}  // namespace

IniFile IniFile::Parse(std::string_view text) {
  IniFile ini;
  std::string section;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // UTF-8 byte-order mark
  while (!text.empty()) {
    std::size_t eol = text.find('\n');
    std::string_view line = Trim(text.substr(0, eol));
    text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      // A header without ']' is skipped, and the keys after it still go to the section before.
      if (close != std::string_view::npos) section = Upper(Trim(line.substr(1, close - 1)));
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    std::string_view value = Trim(line.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // Text is split at line feeds, so neither name can hold one and the joined key is unambiguous.
    // A repeated key keeps its last value.
    ini.values_[section + "\n" + Upper(Trim(line.substr(0, eq)))] = std::string(value);
  }
  return ini;
}

IniFile IniFile::Load(const std::filesystem::path& path) {
  auto text = ReadWholeFile(path);
  return text ? Parse(*text) : IniFile();
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  auto it = values_.find(Upper(section) + "\n" + Upper(key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::filesystem::path SettingsFolder() {
  std::filesystem::path base;
  // A relative XDG_CONFIG_HOME is passed over, as if it were unset.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::filesystem::path(home) / ".config";
  } else {
    base = ".config";
  }
  return base / "Quellmarin";
}

InstallSettings ReadInstallSettings() {
  std::filesystem::path folder = SettingsFolder();
  std::error_code ec;
  // With ec given, a file system error doesn't throw, and reading goes on without the folder.
  std::filesystem::create_directories(folder, ec);
  IniFile ini = IniFile::Load(folder / "Install.ini");
  InstallSettings s;
  s.folder = ini.Get("VX3.exe", "FOLDER").value_or("");
  s.save_folder = ini.Get("VX3.exe", "SAVE_FOLDER").value_or("");
  return s;
}

}  // namespace platform
