// Stepping through a Shift-JIS text as the text drawing reads it: a lead byte (0x81-0x9F,
// 0xE0-0xFC) and the byte after it make one double-byte code, lead x 256 + trail; any other
// byte is a single-byte code. The text ends at its end or at a NUL, also where a trail byte
// should stand (backlog lines are cut after 63 bytes and may end with a lone lead byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/text_encoding.h"

struct SjisChar {
  uint16_t code = 0;
  int length = 0;  // bytes taken; 0 at the end of the text
};

// The character at pos of text.
constexpr SjisChar ReadSjisChar(std::string_view text, std::size_t pos) {
  if (pos >= text.size() || text[pos] == '\0') return {};
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (!platform::IsSjisLead(lead)) return {lead, 1};
  if (pos + 1 >= text.size() || text[pos + 1] == '\0') return {};
  return {static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(text[pos + 1])), 2};
}

// The text up to its first NUL.
constexpr std::string_view UpToNul(std::string_view text) {
  return text.substr(0, text.find('\0'));
}
