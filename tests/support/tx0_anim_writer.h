// Writer of frame-animation entries: the 5228-byte header (frame count, size, a 256-colour
// palette, the frame table with delays) and the frames as TX04 streams of 8-bit indexes,
// rows bottom-up. Bytes the player does not read are filled with a non-zero pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testkit {

struct Tx0Frame {
  // Top-down rows of width colour indexes.
  std::vector<uint8_t> indexes;
  uint32_t delay = 0;  // in units of 33 ms
};

struct Tx0Animation {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> palette;  // 0xRRGGBB; missing entries are black
  std::vector<Tx0Frame> frames;
  std::optional<uint32_t> frame_count;  // default: the number of frames
};

// Header fields, for tests that damage an entry.
inline constexpr std::size_t kTx0FrameCountAt = 8;
inline constexpr std::size_t kTx0WidthAt = 68;
inline constexpr std::size_t kTx0HeightAt = 72;
inline constexpr std::size_t kTx0TableAt = 1132;
inline constexpr std::size_t kTx0EntryBytes = 16;  // offset, size, delay, unused
inline constexpr std::size_t kTx0HeaderBytes = 5228;

std::string WriteTx0Animation(const Tx0Animation& animation);

}  // namespace testkit
