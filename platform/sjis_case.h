// Upper-casing of Shift-JIS text as the game's name lists use it: the letters of the Latin
// alphabet (ASCII and full-width), and the full-width Greek and Cyrillic letters, become
// capitals. Trail bytes of double-byte characters are never taken for ASCII letters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::string SjisUpperCase(std::string_view sjis);

}  // namespace platform
