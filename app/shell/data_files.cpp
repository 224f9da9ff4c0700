/*
 * Resolves each data file to a host path, trying the install folder before any disc.
 * LocateDataFiles runs the whole search in a fixed order and stops at the first failure, so the
 * player is not asked for a disc while a file checked earlier is missing. The single lookups share
 * its helpers but never prompt.
 */
#include "app/shell/data_files.h"

#include <string>

#include "platform/clock.h"
#include "platform/file_io.h"
#include "platform/game_path.h"
#include "platform/game_strings.h"
#include "platform/message_sink.h"

namespace shell {
namespace {

// Falls back to the plain joined path when nothing matches, so callers always have a path to test
// or to name in a failure.
std::filesystem::path Below(const std::filesystem::path& folder, std::string_view name) {
  return platform::ResolveGamePath(folder, name).value_or(folder / name);
}

StartupFailure Missing(std::filesystem::path looked_for) {
  return StartupFailure{StartupFailure::Kind::kDataFileMissing, std::move(looked_for)};
}

}  // namespace

DataFileLocator::DataFileLocator(std::filesystem::path install_folder,
                                 const platform::OpticalDrives& drives)
    : install_folder_(std::move(install_folder)), drives_(drives) {}

std::filesystem::path DataFileLocator::InInstallFolder(std::string_view name) const {
  return Below(install_folder_, name);
}

std::optional<std::filesystem::path> DataFileLocator::FindDiscRoot(std::string_view name) const {
  // Mount points are read anew on each call, which lets a retry notice a disc inserted since the
  // last one.
  for (const std::filesystem::path& root : drives_.MountPoints())
    if (platform::FileExists(Below(root, name))) return root;
  return std::nullopt;
}

std::optional<std::filesystem::path> DataFileLocator::LocateFile(std::string_view name) const {
  std::filesystem::path installed = InInstallFolder(name);
  if (platform::FileExists(installed)) return installed;
  if (auto root = FindDiscRoot(name)) return Below(*root, name);
  return std::nullopt;
}

std::variant<DataFiles, StartupFailure> DataFileLocator::LocateDataFiles() const {
  DataFiles files;
  // The sound library is linked with the program, so no file of it is looked for here.
  for (auto [name, path] : {std::pair{kScenarioArchiveName, &files.scenario_archive},
                            std::pair{kGraphicsArchiveName, &files.graphics_archive},
                            std::pair{kOpeningMovieName, &files.movie}}) {
    *path = InInstallFolder(name);
    if (!platform::FileExists(*path)) return Missing(*path);
  }

  // One disc serves both files: once it was found for the pictures, the voice pack is taken
  // from it without another search.
  std::optional<std::filesystem::path> disc;
  // Gives nullopt only when the player cancels; otherwise it keeps asking. The captured disc
  // outlives each call, which is how the second file reuses the first one's result.
  auto installed_or_disc = [&](std::string_view name,
                               const std::string& prompt) -> std::optional<std::filesystem::path> {
    std::filesystem::path installed = InInstallFolder(name);
    if (platform::FileExists(installed)) return installed;
    while (!disc) {
      disc = FindDiscRoot(name);
      if (disc) break;
      if (!platform::Messages().AskOkCancel(prompt, platform::texts::GameCaption()))
        return std::nullopt;
      platform::SleepMs(500);
    }
    // The root alone was kept, so the name is resolved again here to get the spelling used on the
    // disc.
    return Below(*disc, name);
  };
  auto pictures = installed_or_disc(kPictureArchiveName, platform::texts::InsertDiscForPictures());
  if (!pictures) return Missing(InInstallFolder(kPictureArchiveName));
  files.picture_archive = *pictures;
  // If the pictures were installed, disc is still empty here, and this call searches for the voice
  // pack by its own name and with its own prompt.
  auto voices = installed_or_disc(kVoicePackName, platform::texts::InsertDiscForVoices());
  if (!voices) return Missing(InInstallFolder(kVoicePackName));
  files.voice_pack = *voices;

  files.music = InInstallFolder(kMusicName);
  if (!platform::FileExists(files.music)) return Missing(files.music);
  return files;
}

}  // namespace shell
