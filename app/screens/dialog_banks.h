// The two yes/no dialogs the main window shows (quit, and back to the title): their banks,
// below "data\", and the kind each is opened with, which says what its confirmation does.
#pragma once

#include <string>

#include "platform/game_strings.h"

namespace dialog_banks {

inline constexpr int kQuitKind = 1;
inline constexpr int kTitleKind = 2;

inline const std::string& QuitDialogBank() {
  return platform::texts::Sjis("終了ダイアログ.mbf");
}
inline const std::string& TitleDialogBank() {
  return platform::texts::Sjis("タイトルダイアログ.mbf");
}

}  // namespace dialog_banks
