// The install and save folders of the game, from the settings store.
#pragma once

#include <filesystem>
#include <variant>

#include "app/shell/startup_failure.h"
#include "platform/settings.h"

namespace shell {

struct GameFolders {
  std::filesystem::path install;  // absolute
  std::filesystem::path save;     // absolute
};

// FOLDER is the install folder; SAVE_FOLDER the save folder, by default the install folder's
// "Saves" (an existing folder of that name in any letter case). Without FOLDER no game is
// configured, and the failure names settings_file, where it was looked for.
std::variant<GameFolders, StartupFailure> GameFoldersFromSettings(
    const platform::InstallSettings& settings, const std::filesystem::path& settings_file);

}  // namespace shell
