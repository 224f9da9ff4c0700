// A small installed game for tests of the program and its main window: every data file
// start-up looks for, a scenario "NewGame" that shows coloured pictures, the name tables,
// both menu banks, the menu sounds, the cursor set and a music container; plus the settings
// file that names the install and save folders.
//
// The scenario draws the group "red" of the part set that start-up lists as "CURSOR" (the
// cursor set "data\クリック.bal" holds the scenes too), waits a long time (a click or Enter
// ends the wait), draws the group "green", waits again, then "blue", and waits once more
// before it starts again. Each picture covers kScene{X,Y,Width,Height}.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace testkit {

struct GameDataSet {
  static constexpr uint32_t kRed = 0xE02020;
  static constexpr uint32_t kGreen = 0x20C040;
  static constexpr uint32_t kBlue = 0x3040E0;
  // The red message window's frame (in the graphics archive) and the choice panel's frame
  // (a loose file "DATA\N_SEL.BMP").
  static constexpr uint32_t kFrameColour = 0x102030;
  // Where the picture lies on the 800x600 screen.
  static constexpr int kSceneX = 100;
  static constexpr int kSceneY = 80;
  static constexpr int kSceneWidth = 600;
  static constexpr int kSceneHeight = 400;
  // Frames each wait lasts when nobody clicks.
  static constexpr int16_t kLongWait = 30000;
  // The title screen: its picture fills the screen with kTitleColour; its seven items (quit,
  // score, extras, configuration, continue, load, new game) lie in a row at kTitleItemY.
  static constexpr uint32_t kTitleColour = 0x304878;
  static constexpr uint32_t kTitleItemColour = 0xC0C0C0;
  static constexpr int kTitleItemY = 520;
  static constexpr int kTitleItemWidth = 80;
  static constexpr int kTitleItemHeight = 40;
  static constexpr int kTitleNewGame = 6;
  static constexpr int TitleItemX(int item) { return 40 + 100 * item; }

  bool with_menus = true;   // "data\SysMenu.mbf" and "data\WinMenu.mbf"
  bool with_cursor = true;  // "data\クリック.bal", with the scenes
  bool with_music = true;   // "VX3.wsm"
  bool with_title = true;   // "SYS\タイトル" and "DATA\タイトル.mbf"
  std::string scenario;     // the byte code of "NewGame"; empty: the coloured scenes above

  // More archive entries, for tests of the screens: the folder (ASCII, matched with letter
  // case folded to one already there, else made) and the file name (Shift-JIS, may hold a
  // 0x5C trail byte) kept apart. An entry of the same folder and name as one of the title's
  // takes its place.
  struct Entry {
    std::string folder;
    std::string name;
    std::string bytes;
  };
  std::vector<Entry> graphics;   // "VX3.ARC": menu and image banks
  std::vector<Entry> pictures;   // "VX3.BMX": whole-screen pictures
  std::vector<Entry> scenarios;  // "VX3.SCB" beside "NewGame" (folder ignored)
  // More names in the scenario's tables, with their numbers.
  std::vector<std::pair<std::string, int>> flags;
  std::vector<std::pair<std::string, int>> registers;

  // Writes the install folder into install (created), and, when config_home is not empty,
  // config_home/Quellmarin/Install.ini naming install and save.
  void Write(const std::filesystem::path& install, const std::filesystem::path& save,
             const std::filesystem::path& config_home) const;

  // The byte code of the coloured scenes.
  static std::string ColourScenes();
};

}  // namespace testkit
