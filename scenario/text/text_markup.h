// Pieces of the message-text markup that the typing and the instant layout share, and the
// bounded copies into the fixed text fields of the window records and the backlog.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace scn_text {

inline constexpr int kMaxRubyCells = 31;

// The byte at i, 0 past the end: every walker reads through this, so the end of a text
// counts as its NUL.
constexpr unsigned char At(std::string_view text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

struct TRubyCells {
  std::array<uint8_t, kMaxRubyCells> cells{};
  int count = 0;
};

// Converts the ruby text at pos into cells of the ruby sheet: two bytes at a time, a single
// close byte ending the list (consumed); a code 0x8260-0x82FF gives (trail + 0xA0) mod 256,
// 0x8340-0x839F (trail + 0x60) mod 256; any other code ends the list after its two bytes;
// the 31st cell ends it without looking for close. The text's end (or a NUL, also after a
// lead byte) ends it unread. pos moves past what was taken.
TRubyCells ReadRuby(std::string_view text, std::size_t& pos, unsigned char close);

// Copies src into a NUL-terminated field of size bytes: at most size - 1 bytes, cut before a
// double-byte character that would not fit whole.
void CopyField(char* field, std::size_t size, std::string_view src);
template <std::size_t N>
void CopyField(char (&field)[N], std::string_view src) {
  CopyField(field, N, src);
}

// The text of a fixed field, up to its NUL or its end.
template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != '\0') ++n;
  return {field, n};
}

// How many bytes of text may be kept within limit bytes without splitting a character.
std::size_t WholeCharsPrefix(std::string_view text, std::size_t limit);

// "【" + name + "】".
std::string Bracketed(std::string_view name);

}  // namespace scn_text
