#include "app/shell/game_folders.h"

#include <system_error>

#include "platform/game_path.h"

namespace shell {
namespace {

// Relative settings are taken from the folder the program started in, once, so that nothing
// later depends on the current folder.
std::filesystem::path Absolute(const std::filesystem::path& p) {
  std::error_code ec;
  std::filesystem::path out = std::filesystem::absolute(p, ec);
  return ec ? p : out;
}

}  // namespace

std::variant<GameFolders, StartupFailure> GameFoldersFromSettings(
    const platform::InstallSettings& settings, const std::filesystem::path& settings_file) {
  if (settings.folder.empty())
    return StartupFailure{StartupFailure::Kind::kNotConfigured, settings_file};
  GameFolders folders;
  folders.install = Absolute(settings.folder);
  folders.save =
      settings.save_folder.empty()
          ? platform::ResolveGamePath(folders.install, "Saves").value_or(folders.install / "Saves")
          : Absolute(settings.save_folder);
  return folders;
}

}  // namespace shell
