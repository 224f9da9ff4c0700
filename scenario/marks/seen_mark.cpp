/*
 * Folds a slot index and a name into one byte that can be stored and later recomputed for
 * comparison.
 */
#include "scenario/marks/seen_mark.h"

namespace scn {

uint8_t SeenMark(std::string_view name, int index) {
  uint32_t sum = static_cast<uint32_t>(index);
  // Byte 0x82 adds -126, wrapping in the unsigned sum.
  for (char c : name) sum += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(c)));
  const auto low = static_cast<uint8_t>(sum & 0xFF);
  return low != 0 ? low : static_cast<uint8_t>((sum >> 8) & 0xFF);
}

}  // namespace scn
