// The main window's own names and notices: the script names it looks up and what it tells
// the player when a save file cannot be read or written.
#pragma once

#include <string>

#include "platform/game_strings.h"

namespace shell::texts {

using platform::texts::Sjis;

// The register that holds the message window's colour (0..2).
inline const std::string& WindowColourRegister() {
  return Sjis("SYS.WINCOLOR");
}

inline const std::string& SaveNotLoaded() {
  return Sjis("セーブデータを読み込めませんでした。");
}
inline const std::string& SaveNotWritten() {
  return Sjis("セーブデータを書き込めませんでした。");
}

}  // namespace shell::texts
