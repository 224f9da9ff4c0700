// The save/load panel's own texts and bank names, as the game's Shift-JIS bytes.
#pragma once

#include <string>

#include "platform/game_strings.h"

namespace save_panel_texts {

using platform::texts::Sjis;

inline const std::string& PanelBank() {
  return Sjis("Data\\セーブ・ロード.mbf");
}
// The bank of page 0..9.
inline const std::string& PageBank(int page) {
  // The tenth bank's name ends in PA, not P10, so the names are listed rather than built from the
  // number. The array keeps addresses, which relies on Sjis returning strings that stay in place.
  static const std::string* const banks[] = {
      &Sjis("Data\\ファイルP1.mbf"), &Sjis("Data\\ファイルP2.mbf"), &Sjis("Data\\ファイルP3.mbf"),
      &Sjis("Data\\ファイルP4.mbf"), &Sjis("Data\\ファイルP5.mbf"), &Sjis("Data\\ファイルP6.mbf"),
      &Sjis("Data\\ファイルP7.mbf"), &Sjis("Data\\ファイルP8.mbf"), &Sjis("Data\\ファイルP9.mbf"),
      &Sjis("Data\\ファイルPA.mbf")};
  // The index is not checked: page must be 0..9, which KeyDown keeps by its remainder and
  // PanelClick by PageOfButton.
  return *banks[page];
}
inline const std::string& NoSave() {
  return Sjis("［セーブされていません］");
}
inline const std::string& DamagedSave() {
  return Sjis("［セーブデータが壊れています］");
}
inline const std::string& SaveFailed() {
  return Sjis("セーブできませんでした。\n保存先のフォルダに書き込めるか確かめてください。");
}
inline const std::string& SystemDataFailed() {
  return Sjis("システムデータを保存できませんでした。");
}

}  // namespace save_panel_texts
