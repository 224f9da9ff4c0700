// The mark byte that a seen or read slot holds for a name: the low byte of the slot index
// plus the sum of the name's bytes (each signed), or its second byte when the low one is 0.
#pragma once

#include <cstdint>
#include <string_view>

namespace scn {

uint8_t SeenMark(std::string_view name, int index);

}  // namespace scn
