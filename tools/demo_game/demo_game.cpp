/*
 * Builds three archives in memory and writes them out beside the voice pack, the music, the movie
 * and the settings. Only the movie writes its own file; the rest goes through one helper. A
 * failure throws and leaves the files already written in place.
 */
#include "tools/demo_game/demo_game.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/text_encoding.h"
#include "tests/support/system_data_writer.h"
#include "tools/demo_game/demo_parts.h"

namespace demo {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings out a late write error, which the destructor would swallow; a failed open
  // ends here too.
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

void WriteDemoGame(const std::filesystem::path& install, const std::filesystem::path& save) {
  std::filesystem::create_directories(install);
  std::filesystem::create_directories(save);

  // Made first: the scenario needs the record, and the pack written below must come from the same
  // call.
  const Voices voices = MakeVoices();
  DemoArchive scenarios;
  AddScenarios(scenarios, voices.record);
  WriteFile(install / "VX3.SCB", scenarios.Build());

  DemoArchive graphics;
  AddWindowArt(graphics);
  AddMenus(graphics);
  AddScreenBanks(graphics);
  AddSounds(graphics);
  WriteFile(install / "VX3.ARC", graphics.Build());

  DemoArchive pictures;
  AddPictures(pictures);
  WriteFile(install / "VX3.BMX", pictures.Build());

  WriteFile(install / "VX3.VPK", voices.pack);
  WriteFile(install / "VX3.wsm", MusicContainer());
  WriteOpeningMovie(install / "MOV_VRL_OP_150.mpg");

  // Settings as a new installation has them, with the Gothic face named.
  testkit::SystemDataWriter system;
  system.font_name = platform::Utf8ToSjis("ＭＳ ゴシック");
  WriteFile(save / "VX3_X.SAV", system.Build());
}

}  // namespace demo
