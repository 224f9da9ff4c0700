// Conversion between the game's Shift-JIS (code page 932) byte strings and UTF-8, used only
// at the edges: file names, message boxes, fonts and the window title.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Bytes that do not convert are replaced (U+FFFD in UTF-8, '?' in Shift-JIS) so that a
// damaged name still shows something.
std::string SjisToUtf8(std::string_view sjis);
std::string Utf8ToSjis(std::string_view utf8);

// Shift-JIS lead bytes: 0x81-0x9F and 0xE0-0xFC.
constexpr bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Index just past the last byte of path that is one of delimiters and not the trail byte of
// a double-byte character; 0 when there is none.
constexpr std::size_t AfterLastDelimiter(std::string_view path, std::string_view delimiters) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    auto c = static_cast<unsigned char>(path[i]);
    if (IsSjisLead(c) && i + 1 < path.size()) {
      ++i;
    } else if (delimiters.find(path[i]) != std::string_view::npos) {
      start = i + 1;
    }
  }
  return start;
}

// Byte-wise equality with only the ASCII letters a-z folded to A-Z; every other byte, the
// second byte of a double-byte character included, compares unchanged.
constexpr bool EqualsAsciiFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
    if (x != y) return false;
  }
  return true;
}

}  // namespace platform
