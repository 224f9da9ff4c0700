// The names the extras screen looks up in the game's data: its pictures and banks, the item
// names it dispatches on, the characters of the event room and the bonus pictures. Shift-JIS
// bytes, converted once.
#pragma once

#include <array>
#include <string>

#include "platform/game_strings.h"

namespace extras_names {

using platform::texts::Sjis;

inline const std::string& ExtrasMenuBank() {
  return Sjis("DATA\\おまけメニュー.mbf");
}

// Items of the extras menu.
inline constexpr const char* kTitleItem = "Title";
inline constexpr const char* kBgmItem = "Bgm";
inline constexpr const char* kCgItem = "Cg";
inline constexpr const char* kEventItem = "Event";
inline constexpr const char* kMovieItem = "Movie";

// The gallery.
inline constexpr const char* kCgPicture = "SYS\\CGMODE";
inline constexpr const char* kCgTabBank = "DATA\\CG_page.mbf";
inline constexpr int kCgPages = 6;
// The page's bank ("DATA\CG_p<page>.mbf") and its tab ("Page<two digits>"), page 1..6.
inline std::string CgPageBank(int page) {
  return "DATA\\CG_p" + std::to_string(page) + ".mbf";
}
inline std::string CgPageTab(int page) {
  return std::string(page < 10 ? "Page0" : "Page") + std::to_string(page);
}
// Gallery pictures lie in this folder of the picture archive.
inline constexpr const char* kGalleryFolder = "EV\\";

// The event room: one page per character, in the order of the character tabs' names.
inline const std::array<const std::string*, 5>& EventCharacters() {
  static const std::array<const std::string*, 5> names = {&Sjis("ペル"), &Sjis("トヴィク"),
                                                          &Sjis("タルヴェシュ"),
                                                          &Sjis("ヴェリスト"), &Sjis("メナロ")};
  return names;
}
// "イベント・<character>": the page's picture under "SYS\" and its bank under "DATA\".
inline std::string EventPage(const std::string& character) {
  return Sjis("イベント・") + character;
}
inline const std::string& EventTabBank() {
  return Sjis("DATA\\イベント・ページ.mbf");
}
// A scene counts as read when its scenario "__<item name>" was.
inline constexpr const char* kSceneLabelPrefix = "__";

// The music room.
inline constexpr const char* kBgmPicture = "SYS\\BGM";
inline constexpr const char* kBgmBank = "DATA\\BGM.mbf";
inline constexpr const char* kStopItem = "Stop";

// The movie room.
inline const std::string& MoviePicture() {
  return Sjis("SYS\\ムービー");
}
inline const std::string& MovieBank() {
  return Sjis("DATA\\ムービー.mbf");
}

// The bonus picture of each character, in the order of the score screen's completions
// (Tarvesh, Menaro, Velisto, Tovik); a character read through unlocks it.
inline constexpr std::array<const char*, 4> kBonusPictures = {"EV\\ev46", "EV\\ev47", "EV\\ev45",
                                                              "EV\\ev48"};
inline constexpr int kCompletePercent = 100;

}  // namespace extras_names
