/*
 * Turns ruby text into sheet cells and cuts names to fixed fields without splitting a double-byte
 * character. CopyField relies on WholeCharsPrefix for the cut, and ReadRuby moves the caller's
 * position so that the drawing code can continue after the ruby.
 */
#include "scenario/text/text_markup.h"

#include <algorithm>
#include <cstring>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"

namespace scn_text {

TRubyCells ReadRuby(std::string_view text, std::size_t& pos, unsigned char close) {
  TRubyCells ruby;
  while (ruby.count < kMaxRubyCells) {
    const unsigned char first = At(text, pos);
    if (first == close) {
      ++pos;
      break;
    }
    if (first == 0) break;
    const unsigned char second = At(text, pos + 1);
    if (second == 0) break;
    pos += 2;
    const int code = first << 8 | second;
    // For example 0x82A0 gives 0xA0 + 0xA0 = 0x140, stored as 0x40, and 0x8341 gives 0x41 + 0x60 =
    // 0xA1.
    if (code >= 0x8260 && code <= 0x82FF)
      ruby.cells[static_cast<std::size_t>(ruby.count++)] = static_cast<uint8_t>(second + 0xA0);
    else if (code >= 0x8340 && code <= 0x839F)
      ruby.cells[static_cast<std::size_t>(ruby.count++)] = static_cast<uint8_t>(second + 0x60);
    else
      break;
  }
  return ruby;
}

std::size_t WholeCharsPrefix(std::string_view text, std::size_t limit) {
  std::size_t i = 0;
  while (i < text.size() && text[i] != '\0') {
    const std::size_t step = platform::IsSjisLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
    // With a limit of 5, three double-byte characters keep 4 bytes. The second test drops a lead
    // byte that ends the text without its trail.
    if (i + step > limit || i + step > text.size()) break;
    i += step;
  }
  return i;
}

void CopyField(char* field, std::size_t size, std::string_view src) {
  if (size == 0) return;
  const std::size_t n = WholeCharsPrefix(src, size - 1);
  std::memcpy(field, src.data(), n);
  // At least one byte is left to fill, which is the closing NUL, and nothing of a longer earlier
  // text remains.
  std::fill(field + n, field + size, '\0');
}

std::string Bracketed(std::string_view name) {
  std::string out = platform::texts::SpeakerOpen();
  out += name;
  out += platform::texts::SpeakerClose();
  return out;
}

}  // namespace scn_text
