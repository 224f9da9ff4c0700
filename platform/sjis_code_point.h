// The Unicode character of one Shift-JIS character code, through code page 932.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// code is lead x 256 + trail for a double-byte character, else the single byte. Empty when
// the code is not one character of code page 932 (a lone lead byte, a bad trail byte, a
// high byte that is no lead byte).
std::optional<char32_t> SjisCodeToUnicode(uint16_t code);

}  // namespace platform
