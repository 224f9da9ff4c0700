// LINKWORDS: a clickable word of the message text, with the box the pointer must be inside.
// The typing and the relayouts make them; they live until the next page starts.
#pragma once

#include <cstdint>
#include <string>

struct LINKWORDS {
  std::string word;  // its double-byte characters, Shift-JIS
  int32_t left = 0;  // the pen where the word began
  int32_t top = 0;
  int32_t right = 0;  // the pen after its last character
  int32_t bottom = 0;
};
