// Reading and writing "VX3_X.SAV" in the save folder.
#include <system_error>

#include "app/shell/system_data.h"
#include "platform/file_io.h"
#include "platform/game_path.h"

namespace shell {

std::filesystem::path SystemDataPath(const std::filesystem::path& save_folder) {
  // With no match the plain joined name comes back, so the path may name a file that does not
  // exist yet.
  return platform::ResolveGamePath(save_folder, kSystemDataFileName)
      .value_or(save_folder / kSystemDataFileName);
}

SystemDataParse LoadSystemData(const std::filesystem::path& save_folder, int desktop_width,
                               int desktop_height) {
  SystemDataParse parsed;
  platform::File file = platform::File::OpenRead(SystemDataPath(save_folder));
  if (!file) {
    std::error_code ec;  // a folder that cannot be made shows up when the record is written
    std::filesystem::create_directories(save_folder, ec);
  } else {
    std::array<uint8_t, tagSYSTEMDATA::kSize> bytes{};
    long got = platform::FileRead(file.get(), bytes.data(), bytes.size());
    // Only the bytes read are passed on, so the buffer's zero fill is not taken for stored
    // settings; a zero or negative count keeps the fresh record.
    if (got > 0) parsed = ParseSystemData(std::span(bytes).first(static_cast<std::size_t>(got)));
  }
  // These changes follow the parse because it replaces the whole record.
  parsed.data.Reserved95 = 0;
  // Either limit is enough: 1024 x 600 forces full screen, 1024 x 768 keeps the stored choice.
  if (desktop_width <= 800 || desktop_height <= 600) parsed.data.FullScreen = 1;
  return parsed;
}

bool SaveSystemData(const tagSYSTEMDATA& data, const std::filesystem::path& save_folder) {
  std::error_code ec;
  std::filesystem::create_directories(save_folder, ec);
  // An existing folder sets no error.
  if (ec) return false;
  const auto bytes = SerializeSystemData(data);
  return platform::WriteFileAtomic(SystemDataPath(save_folder), std::as_bytes(std::span(bytes)));
}

}  // namespace shell
