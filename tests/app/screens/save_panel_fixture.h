// The save/load panel on a started headless form over a game that holds the panel's banks:
// the panel menu (page buttons P01..P10 in a row at the bottom, EXEC, BACK, SAVE and LOAD,
// the parts SAVE and LOAD) and the banks of the pages listed (four slot buttons each, one
// above the other), with save files written into the save folder at chosen times.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <ctime>
#include <memory>
#include <set>
#include <string>

#include "app/screens/save_panel.h"
#include "graphics/engine/dibbox.h"
#include "graphics/menu/menuman.h"
#include "platform/file_io.h"
#include "platform/game_strings.h"
#include "tests/app/shell/main_form_fixture.h"
#include "tests/support/menu_bank.h"
#include "tests/support/save_image_writer.h"

namespace savepaneltest {

using platform::texts::Sjis;

// Where the test banks put their buttons.
struct Layout {
  static constexpr int kPageButtonX = 10;  // page button p at x = 10 + 45 p
  static constexpr int kPageButtonY = 560;
  static constexpr int kExecX = 600;
  static constexpr int kBackX = 700;
  static constexpr int kButtonY = 560;
  static constexpr int kSlotX = 40;  // slot button i at y = 20 + 135 i
  static constexpr int kSlotY = 20;
  static constexpr int kSlotStep = 135;
  static constexpr int kSlotWidth = 320;
  static constexpr int kSlotHeight = 134;
  static constexpr uint32_t kSlotColour = 0x404040;
  static constexpr uint32_t kFocusColour = 0x608040;
  static constexpr uint32_t kSelectedColour = 0x806040;
  static constexpr uint32_t kThumbnailColour = 0x10A0F0;
};

inline testkit::MenuLayer Button(const std::string& name, int x, int y, int w, int h,
                                 uint32_t colour) {
  return {name, testkit::SolidPicture(w, h, 24, x, y, colour)};
}

inline std::string PanelBank() {
  std::vector<testkit::MenuLayer> layers;
  for (int p = 0; p < 10; ++p) {
    const std::string name = p < 9 ? "P0" + std::to_string(p + 1) : "P10";
    const int x = Layout::kPageButtonX + 45 * p;
    layers.push_back(Button("N_" + name, x, Layout::kPageButtonY, 40, 20, 0x303030));
    layers.push_back(Button("S_" + name, x, Layout::kPageButtonY, 40, 20, 0xC0C0C0));
  }
  for (const auto& [name, x, y] : {std::tuple{"EXEC", Layout::kExecX, Layout::kButtonY},
                                   std::tuple{"BACK", Layout::kBackX, Layout::kButtonY},
                                   std::tuple{"SAVE", 600, 10}, std::tuple{"LOAD", 700, 10}}) {
    layers.push_back(Button(std::string("N_") + name, x, y, 60, 30, 0x505050));
    layers.push_back(Button(std::string("S_") + name, x, y, 60, 30, 0xE0E0E0));
    layers.push_back(Button(std::string("D_") + name, x, y, 60, 30, 0x101010));
  }
  layers.push_back(Button("P_SAVE", 600, 50, 100, 20, 0xFF0000));
  layers.push_back(Button("P_LOAD", 600, 50, 100, 20, 0x0000FF));
  return testkit::WriteMenuBank(layers);
}

inline std::string PageBank() {
  std::vector<testkit::MenuLayer> layers;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "SLOT" + std::to_string(i + 1);
    const int y = Layout::kSlotY + Layout::kSlotStep * i;
    layers.push_back(Button("N_" + name, Layout::kSlotX, y, Layout::kSlotWidth, Layout::kSlotHeight,
                            Layout::kSlotColour));
    layers.push_back(Button("F_" + name, Layout::kSlotX, y, Layout::kSlotWidth, Layout::kSlotHeight,
                            Layout::kFocusColour));
    layers.push_back(Button("S_" + name, Layout::kSlotX, y, Layout::kSlotWidth, Layout::kSlotHeight,
                            Layout::kSelectedColour));
  }
  return testkit::WriteMenuBank(layers);
}

// The page bank's file name (without its folder) of page 0..9.
inline std::string PageBankName(int page) {
  const char digit = page < 9 ? static_cast<char>('1' + page) : 'A';
  return Sjis("ファイルP") + digit + ".mbf";
}

// A local time as the DOS stamp and the text the panel shows for it.
struct LocalTime {
  int year, month, day, hour, minute;
  std::time_t Seconds() const {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return std::mktime(&t);
  }
};

class SavePanelTest : public shelltest::MainFormTest {
 protected:
  // The banks of these pages are in the game (the others are missing).
  std::set<int> page_banks = {0, 1, 9};
  bool with_panel_bank = true;

  // The game with the panel's banks, started into its first scene, and the panel made as
  // start-up makes it.
  void StartPanel() {
    if (with_panel_bank)
      data_.graphics.push_back({"data", Sjis("セーブ・ロード.mbf"), PanelBank()});
    const std::string page = PageBank();
    for (int p : page_banks) data_.graphics.push_back({"data", PageBankName(p), page});
    StartGame();
    std::filesystem::create_directories(F().SaveFolder);
    F().SavePanel = std::make_unique<TSavePanel>(F(), F().SaveFolder);
  }

  TSavePanel& Panel() { return *F().SavePanel; }
  std::filesystem::path SlotFile(int slot) {
    return F().SaveFolder / ("VX3_" + std::to_string(slot) + ".Sav");
  }

  // A valid save of the test game (at its scenario "NewGame") with a title, summary lines
  // and a plain thumbnail.
  static testkit::SaveImageFile SaveFile(const std::string& title,
                                         const std::vector<std::string>& lines) {
    testkit::SaveImageFile f = testkit::GoldenSaveImageFile();
    f.frames = {{"NewGame", 0}, {"NewGame", 3}};
    f.title = title;
    f.summary = std::string(1, static_cast<char>(lines.size()));
    for (const std::string& line : lines) f.summary += testkit::PageTextRecord(line);
    f.thumbnail.clear();
    for (int i = 0; i < 160 * 120; ++i) {
      f.thumbnail += static_cast<char>(Layout::kThumbnailColour & 0xFF);
      f.thumbnail += static_cast<char>((Layout::kThumbnailColour >> 8) & 0xFF);
      f.thumbnail += static_cast<char>(Layout::kThumbnailColour >> 16);
    }
    return f;
  }

  void WriteSlot(int slot, const std::string& bytes, LocalTime when = {2026, 3, 5, 14, 7}) {
    const std::filesystem::path path = SlotFile(slot);
    ASSERT_TRUE(platform::WriteFileAtomic(path, bytes));
    const timespec times[2] = {{when.Seconds(), 0}, {when.Seconds(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }

  // Pixel (x, y) of a unit (null: the back buffer) as 0xRRGGBB.
  uint32_t PixelOf(TDIBUnit* unit, int x, int y) {
    const uint8_t* p = Box().PixelAt(unit ? unit : Box().BackBuffer.get(), x, y);
    return p ? (uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0]) : 0xFFFFFFFF;
  }

  bool ExecEnabled() {
    TMenuMan* menu = Panel().PanelMenu();
    return menu && menu->GetItemEnabled(menu->FindItem("EXEC"));
  }

  bool Key(int key) { return Panel().KeyDown(&F(), key, 0); }
};

}  // namespace savepaneltest
