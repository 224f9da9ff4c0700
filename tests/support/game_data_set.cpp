/*
 * Builds a small game installation on disk out of generated bytes. Write is the entry: it fills
 * one archive writer each for scenarios, graphics and whole-screen pictures, and WriteFile stores
 * the finished bytes. The helpers above it make the contents as strings. The coloured scenes tie
 * two archives together: the byte code names CURSOR.red, CURSOR.green and CURSOR.blue, and
 * SceneSet has to supply groups and animations under those same names.
 */
#include "tests/support/game_data_set.h"

#include <fstream>
#include <vector>

#include "platform/game_strings.h"
#include "tests/support/arcg_writer.h"
#include "tests/support/bal_writer.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/menu_bank.h"
#include "tests/support/name_table_writer.h"
#include "tests/support/scenario_assembler.h"
#include "tests/support/wave_writer.h"
#include "tests/support/wsm_writer.h"

namespace testkit {
namespace {

// Truncation makes a second write to the same path replace the old file whole, and binary mode
// keeps bytes such as 0x0A from being translated. The parent folder is made first because ofstream
// does not create folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Three 8-bit pictures of one colour each (every picture carries the whole palette and uses
// its own index) in the groups "red", "green" and "blue", and animations of the same names
// that draw one of them once.
std::string SceneSet() {
  DblLibrary library;
  AnmTables tables;
  const uint32_t colours[] = {GameDataSet::kRed, GameDataSet::kGreen, GameDataSet::kBlue};
  const char* names[] = {"red", "green", "blue"};
  for (uint16_t i = 0; i < 3; ++i) {
    // Picture i is 600 x 400 bytes of the index i + 1, so index 0 stays unused: the red picture is
    // all 1, the green all 2, the blue all 3. The palette entries set below must keep that shift.
    BmpPicture picture{GameDataSet::kSceneWidth,
                       GameDataSet::kSceneHeight,
                       8,
                       0,
                       0,
                       std::vector<uint8_t>(static_cast<std::size_t>(GameDataSet::kSceneWidth) *
                                                GameDataSet::kSceneHeight,
                                            static_cast<uint8_t>(i + 1)),
                       {}};
    picture.palette.assign(256, 0);
    for (int c = 0; c < 3; ++c) picture.palette[c + 1] = colours[c];
    library.images.push_back({GameDataSet::kSceneX, GameDataSet::kSceneY, 1, 0x30, picture, 0});
    tables.groups.push_back({names[i], {{i, 0, 0}}});
    // Frame op 1 draws the part of its operand; op 0 stops with the picture left standing.
    tables.anims.push_back({names[i], {{1, i, 0, {}}, {0, 0, 0, {}}}});
  }
  return WriteBal(WriteAnm(tables), WriteDbl(library));
}

std::string MenuBank(const std::vector<std::string>& items) {
  std::vector<MenuLayer> layers;
  int x = 0;
  // Each item is 16 pixels wide and starts where the last one ended, so they never overlap: the
  // eleven of WinMenu start at 0, 16 and so on up to 160.
  for (const std::string& item : items) {
    layers.push_back({"N_" + item, SolidPicture(16, 16, 24, x, 0, 0x808080)});
    x += 16;
  }
  return WriteMenuBank(layers);
}

// Folds the ASCII letters A to Z byte by byte, whatever the locale, and leaves other bytes alone.
// The result is for comparing only; archives get the spelling the entry came with.
std::string Folded(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Adds each entry to the folder of its name (case folded), making the folders it lacks.
void AddEntries(ArcgWriter& archive, const std::vector<GameDataSet::Entry>& entries,
                std::vector<std::pair<std::string, int>> folders) {
  for (const GameDataSet::Entry& entry : entries) {
    int folder = -1;
    // Names in this list are already folded, and a caller that passes a starting list must fold
    // them too: "DATA" in it would match no entry and a second folder would be added.
    for (const auto& [name, number] : folders)
      if (name == Folded(entry.folder)) folder = number;
    if (folder < 0) {
      folder = archive.AddFolder(entry.folder);
      folders.emplace_back(Folded(entry.folder), folder);
    }
    archive.AddFile(folder, entry.name, entry.bytes);
  }
}

bool Given(const std::vector<GameDataSet::Entry>& entries, const std::string& folder,
           const std::string& name) {
  for (const GameDataSet::Entry& entry : entries)
    if (Folded(entry.folder) == Folded(folder) && Folded(entry.name) == Folded(name)) return true;
  return false;
}

std::string TitleMenu() {
  std::vector<MenuLayer> layers;
  // The order fixes the places: item i starts at 40 + 100 * i, so quit is at 40 and newgame,
  // number 6, at 640. kTitleNewGame relies on it.
  const char* items[] = {"quit", "score", "extras", "config", "continue", "load", "newgame"};
  for (int i = 0; i < 7; ++i)
    layers.push_back({std::string("N_") + items[i],
                      SolidPicture(GameDataSet::kTitleItemWidth, GameDataSet::kTitleItemHeight, 24,
                                   GameDataSet::TitleItemX(i), GameDataSet::kTitleItemY,
                                   GameDataSet::kTitleItemColour)});
  return WriteMenuBank(layers);
}

std::string ClickSound() {
  // 441 zero samples at 44100 per second make 10 ms of silence.
  std::vector<int16_t> samples(441, 0);
  return WaveWriter(1, 44100, 16).Samples16(samples).Build();
}

}  // namespace

std::string GameDataSet::ColourScenes() {
  ScnAssembler code;
  code.Label("top");
  for (const char* colour : {"red", "green", "blue"}) {
    code.Object('O', 0, std::string("CURSOR.") + colour);
    code.Wait(kLongWait);
  }
  code.Jump("top");
  return code.Code();
}

void GameDataSet::Write(const std::filesystem::path& install, const std::filesystem::path& save,
                        const std::filesystem::path& config_home) const {
  ArcgWriter scenario_archive;
  scenario_archive.Add("NewGame", scenario.empty() ? ColourScenes() : scenario);
  for (const Entry& entry : scenarios) scenario_archive.Add(entry.name, entry.bytes);
  // Add returns a reference to the temporary made by Flags, so the result is copied into a named
  // table before the temporary ends; holding it by reference would dangle.
  NameTableWriter flag_table = NameTableWriter::Flags().Add(platform::texts::RecollectionFlag(), 3);
  for (const auto& [name, index] : flags) flag_table.Add(name, index);
  scenario_archive.Add("FlgTbl", flag_table.Build());
  NameTableWriter register_table = NameTableWriter::Registers().Add("SYS.WINCOLOR", 1);
  for (const auto& [name, index] : registers) register_table.Add(name, index);
  scenario_archive.Add("RegTbl", register_table.Build());
  WriteFile(install / "VX3.SCB", scenario_archive.Build());

  ArcgWriter graphics_archive;
  // Names with double-byte characters are added to their folder by hand, before the other
  // entries join that folder.
  const int data = graphics_archive.AddFolder("data");
  graphics_archive.AddFile(data, platform::texts::FrameMainWinRed(),
                           WriteBmp(SolidPicture(800, 181, 24, 0, 0, kFrameColour)));
  if (with_cursor) {
    // Only the part after the first backslash is the file name, as the folder is given by number.
    // Searching from the front matters, since a double-byte character later in a name may hold a
    // 0x5C byte of its own.
    const std::string& name = platform::texts::ClickCursorSet();
    graphics_archive.AddFile(data, name.substr(name.find('\\') + 1), SceneSet());
  }
  if (with_menus) {
    graphics_archive.Add("data\\SysMenu.mbf",
                         MenuBank({"quit", "title", "save", "load", "config", "close"}));
    graphics_archive.Add("data\\WinMenu.mbf",
                         MenuBank({"ff", "status", "colour", "log", "voice", "auto", "skip", "menu",
                                   "score", "qsave", "qload"}));
  }
  graphics_archive.Add("SE\\A1_19288", ClickSound());
  graphics_archive.Add("SE\\A1_19290", ClickSound());
  // Write is const, so the title files join copies; the caller's lists stay as they are and the
  // same data set can be written again.
  std::vector<Entry> all_graphics = graphics, all_pictures = pictures;
  const std::string title_name = platform::texts::Sjis("タイトル");
  if (with_title && !Given(graphics, "data", title_name + ".mbf"))
    all_graphics.push_back({"data", title_name + ".mbf", TitleMenu()});
  if (with_title && !Given(pictures, "SYS", title_name))
    all_pictures.push_back(
        {"SYS", title_name, WriteBmp(SolidPicture(800, 600, 24, 0, 0, kTitleColour))});
  // Starting from the folder made by hand above lets the title bank and entries for data, DATA or
  // Data join it instead of adding another.
  AddEntries(graphics_archive, all_graphics, {{"data", data}});
  WriteFile(install / "VX3.ARC", graphics_archive.Build());

  ArcgWriter picture_archive;
  AddEntries(picture_archive, all_pictures, {});
  WriteFile(install / "VX3.BMX", picture_archive.Build());
  // A frame image that only lies loose in the install folder.
  WriteFile(install / "DATA" / "N_SEL.BMP", WriteBmp(SolidPicture(40, 30, 24, 0, 0, kFrameColour)));
  WriteFile(install / "VX3.VPK", std::string(16, '\0'));
  WriteFile(install / "MOV_VRL_OP_150.mpg", "not played by these tests");
  if (with_music) {
    WsmWriter music;
    music.AddTrack({"BGM01", "title", {{1, music.AddStream(ClickSound())}}, std::nullopt});
    WriteFile(install / "VX3.wsm", music.Build());
  }
  std::filesystem::create_directories(save);

  if (!config_home.empty())
    WriteFile(config_home / "Quellmarin" / "Install.ini",
              "[VX3.exe]\nFOLDER=" + install.string() + "\nSAVE_FOLDER=" + save.string() + "\n");
}

}  // namespace testkit
