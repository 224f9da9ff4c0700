// The system's own Japanese texts, as the Shift-JIS bytes the game compares and shows.
// Every such literal lives here, written once in UTF-8 and converted once.
#pragma once

#include <string>

namespace platform::texts {

// Converts a UTF-8 literal of this file to Shift-JIS once and keeps it.
const std::string& Sjis(const char* utf8);

inline const std::string& FileNotFound() {
  return Sjis("ファイルが見つかりません:");
}
inline const std::string& FileCannotOpen() {
  return Sjis("ファイルが開けません:");
}
inline const std::string& Skip() {
  return Sjis("スキップ");
}

}  // namespace platform::texts
