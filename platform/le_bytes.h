// Little-endian fields of the game's file formats, read from byte buffers.
#pragma once

#include <cstdint>

inline uint16_t LeU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}
inline int16_t LeI16(const uint8_t* p) {
  return static_cast<int16_t>(LeU16(p));
}
inline uint32_t LeU32(const uint8_t* p) {
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
inline int32_t LeI32(const uint8_t* p) {
  return static_cast<int32_t>(LeU32(p));
}

// The little-endian writer for the records the runtime stores itself.
inline void PutLeU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
