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
