// Where the demo game puts things on the 800x600 screen, and the colours that tell its
// screens and button states apart: the generator draws with these, and the end-to-end tests
// find buttons and check the screen back with them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace demo {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int CentreX() const { return x + w / 2; }
  int CentreY() const { return y + h / 2; }
};

// Every whole-screen picture of a screen has a band of one colour along its top, 48 pixels
// high, with the screen's name in it from x = 160 on: a pixel at (kBandProbeX, kBandProbeY)
// tells the screens apart.
inline constexpr int kBandHeight = 48;
inline constexpr int kBandProbeX = 8;
inline constexpr int kBandProbeY = 8;
inline constexpr uint32_t kTitleBand = 0x283C78;
inline constexpr uint32_t kConfigBand = 0x2E6B4A;
inline constexpr uint32_t kExtrasBand = 0x6B2E5C;
inline constexpr uint32_t kScoreBand = 0x705A20;

// Menu buttons: a 3-pixel border whose colour says the state the picture shows (the pixel
// at (x + 1, y + 1) of the button), over a lighter face with the caption.
inline constexpr uint32_t kNormalBorder = 0x5A6E96;
inline constexpr uint32_t kFocusBorder = 0xF0C040;
inline constexpr uint32_t kOnBorder = 0xE04848;
inline constexpr uint32_t kDisabledBorder = 0x606060;

// The title menu, by item number (the order of the bank): 0 quit, 1 score, 2 extras,
// 3 configuration, 4 continue, 5 load, 6 new game. Shown top to bottom as new game,
// continue, load, extras, score, configuration, quit.
inline constexpr int kTitleQuit = 0, kTitleScore = 1, kTitleExtras = 2, kTitleConfig = 3,
                     kTitleContinue = 4, kTitleLoad = 5, kTitleNewGame = 6;
inline constexpr Rect TitleItem(int item) {
  constexpr std::array<int, 7> row = {6, 4, 3, 5, 1, 2, 0};  // row of each item
  return {540, 200 + row[static_cast<std::size_t>(item)] * 50, 220, 40};
}

// The window menu strip under the message text, by item number.
inline constexpr int kWinMenuItems = 11;
inline constexpr int kWinMenuHistory = 3;
inline constexpr int kWinMenuSystem = 7;
inline constexpr Rect WinMenuItem(int item) {
  return {232 + item * 51, 568, 48, 26};
}

// The system menu, by item number: 0 quit, 1 title, 2 save, 3 load, 4 configuration, 5 close.
inline constexpr int kSysQuit = 0, kSysTitle = 1, kSysSave = 2, kSysLoad = 3, kSysConfig = 4,
                     kSysClose = 5;
inline constexpr Rect SysMenuPanel() {
  return {270, 110, 260, 330};
}
inline constexpr Rect SysMenuItem(int item) {
  return {290, 160 + item * 44, 220, 36};
}

// The yes/no dialogs: item 0 confirms.
inline constexpr Rect DialogPanel() {
  return {200, 200, 400, 180};
}
inline constexpr Rect DialogItem(int item) {
  return {230 + item * 190, 310, 150, 44};
}

// The message window: the frame image of the red window lies at y 419 with the text at
// (266, 465) in up to three lines.
inline constexpr int kWindowY = 419;
inline constexpr uint32_t kWindowFace = 0x182848;
inline constexpr Rect MessageText() {
  return {266, 465, 520, 80};
}

// The choice panels, one under the other. The layout centres the caption in its 20
// columns of 22 pixels from x = 40 of the panel: the panel is as wide as that, twice over.
inline constexpr Rect ChoicePanel(int choice) {
  return {140, 170 + choice * 80, 520, 48};
}
inline constexpr uint32_t kChoiceNormal = 0x304870;
inline constexpr uint32_t kChoiceFocused = 0x7090D0;

// The save/load panel: page buttons P01-P10, then EXEC, BACK, SAVE, LOAD; slot buttons of a
// page (positions 0-3).
inline constexpr Rect SavePageItem(int page) {
  return {700, 70 + page * 44, 88, 36};
}
inline constexpr Rect SaveExecItem() {
  return {700, 512, 88, 36};
}
inline constexpr Rect SaveBackItem() {
  return {700, 556, 88, 36};
}
inline constexpr Rect SaveSlot(int position) {
  return {20, 56 + position * 134, 660, 132};
}

// The configuration screen: rows of items from x = kConfigRowX; the text speed items
// "speed_01" (slowest) to "speed_04" (instant) by their number, and "Back".
inline constexpr int kConfigRowX = 200;
inline constexpr Rect ConfigSpeed(int n) {
  return {kConfigRowX + (n - 1) * 110, 100, 100, 30};
}
inline constexpr Rect ConfigBack() {
  return {680, 550, 100, 36};
}
// The font items around the sample of the face under edit, which the program writes in the
// layout "設定" from (92, 380); the sample's place lies between the two items.
inline constexpr Rect ConfigFontUp() {
  return {40, 376, 40, 28};
}
inline constexpr Rect ConfigFontDown() {
  return {250, 376, 40, 28};
}
inline constexpr Rect ConfigFontSample() {
  return {84, 372, 164, 36};
}

// The extras screen: the room selector, CG tabs and the event room's content.
inline constexpr std::array<std::string_view, 5> kExtrasItems = {"Title", "Bgm", "Cg", "Event",
                                                                 "Movie"};
inline constexpr int kExtrasMusic = 1, kExtrasCg = 2, kExtrasEvent = 3, kExtrasMovie = 4;
inline constexpr Rect ExtrasItem(int item) {
  return {16 + item * 156, 58, 148, 36};
}
inline constexpr Rect ExtrasTab(int tab) {
  return {16 + tab * 128, 104, 120, 30};
}
inline constexpr Rect ExtrasContent(int item) {
  return {40 + (item % 4) * 185, 150 + (item / 4) * 150, 170, 130};
}
// A gallery item none of whose pictures was seen is covered by this picture's colour.
inline constexpr uint32_t kGalleryCover = 0x303038;

// The History screen's scroll bar: its track from the top arrow to the bottom one, the
// knob's travel (its top edge from kBacklogKnobTop at the oldest page to kBacklogKnobBottom at
// the newest) and the close item under the bar. The page's text lies left of x = 680.
inline constexpr Rect BacklogBar() {
  return {764, 40, 32, 520};
}
inline constexpr Rect BacklogPreviousLine() {
  return {764, 44, 32, 26};
}
inline constexpr Rect BacklogNextLine() {
  return {764, 530, 32, 26};
}
inline constexpr int kBacklogKnobX = 768;
inline constexpr int kBacklogKnobWidth = 24;
inline constexpr int kBacklogKnobHeight = 40;
inline constexpr int kBacklogKnobTop = 74;
inline constexpr int kBacklogKnobBottom = 486;
inline constexpr Rect BacklogClose() {
  return {690, 564, 100, 30};
}
inline constexpr Rect BacklogPage() {
  return {20, 8, 660, 520};
}

// The scenes' skies: a vertical gradient over the whole picture from the top colour (row 0)
// to the bottom one (row 599), under hills, sun, moon and stars.
struct Sky {
  uint32_t top, bottom;
};
inline constexpr Sky kDaySky{0x4A90E0, 0xC8E4F8};
inline constexpr Sky kNightSky{0x060A20, 0x283060};
inline constexpr Sky kDuskSky{0x402060, 0xF09050};    // the event picture after the choice
inline constexpr Sky kMemorySky{0x000010, 0x101840};  // the remembered scene

// The recollection that the demo scenario unlocks: an item of the first character's event
// page, the scenario "__Memory" read in the game unlocks it and "Memory" replays it.
inline constexpr std::string_view kRecollection = "Memory";

}  // namespace demo
