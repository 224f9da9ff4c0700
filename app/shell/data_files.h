// Where each data file of the game is taken from. Everything lies in the install folder,
// but the picture archive and the voice pack may stay on the game disc; start-up then asks
// for the disc until it is found or the player gives up. Names are matched with ASCII
// letter case folded, in the install folder and on discs alike.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <variant>

#include "app/shell/startup_failure.h"
#include "platform/optical_drives.h"

namespace shell {

inline constexpr std::string_view kScenarioArchiveName = "VX3.SCB";
inline constexpr std::string_view kGraphicsArchiveName = "VX3.ARC";
inline constexpr std::string_view kPictureArchiveName = "VX3.BMX";
inline constexpr std::string_view kVoicePackName = "VX3.VPK";
inline constexpr std::string_view kMusicName = "VX3.wsm";
inline constexpr std::string_view kOpeningMovieName = "MOV_VRL_OP_150.mpg";

// Host paths of the data files, as start-up hands them out.
struct DataFiles {
  std::filesystem::path scenario_archive;  // install folder
  std::filesystem::path graphics_archive;  // install folder
  std::filesystem::path picture_archive;   // install folder or a disc
  // Install folder or a disc. When the disc was found for the pictures, the voice pack is
  // taken from it untested: a disc without one leaves the game without voices.
  std::filesystem::path voice_pack;
  std::filesystem::path music;  // install folder
  std::filesystem::path movie;  // install folder
};

class DataFileLocator {
 public:
  // The drives are asked at every search; both must outlive the locator.
  DataFileLocator(std::filesystem::path install_folder, const platform::OpticalDrives& drives);

  // name in the install folder: the existing file's spelling, or the name as given.
  std::filesystem::path InInstallFolder(std::string_view name) const;

  // The mount point of the first disc, in the drives' order, that holds name; nullopt when
  // none does.
  std::optional<std::filesystem::path> FindDiscRoot(std::string_view name) const;

  // name in the install folder, else on the first disc that holds it; nullopt when neither.
  std::optional<std::filesystem::path> LocateFile(std::string_view name) const;

  // Start-up's search. The scenario archive, the graphics archive and the opening movie must
  // lie in the install folder. The picture archive and the voice pack are taken from there,
  // else from a disc: while no disc holds the file, the player is asked (OK/Cancel through the
  // message sink) to insert it, and the drives are searched again 500 ms after OK. The music
  // container must lie in the install folder. Fails at the first missing file, or when the
  // player cancels, naming the file as looked for in the install folder.
  std::variant<DataFiles, StartupFailure> LocateDataFiles() const;

 private:
  std::filesystem::path install_folder_;
  const platform::OpticalDrives& drives_;
};

}  // namespace shell
