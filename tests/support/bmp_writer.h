// Writers of the engine's bitmap records: "BM" (a plain BMP file of 8, 16, 24 or 32 bits,
// with the hot spot in the reserved words) and "BC" (the same headers over a TX04 stream of
// the rows with left-neighbour deltas).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/le_write.h"

#include "tests/support/tx04_encoder.h"

namespace testkit {

struct BmpPicture {
  int width = 0;
  int height = 0;
  int bits = 24;  // 8, 16, 24 or 32
  int hot_x = 0;
  int hot_y = 0;
  // Top-down rows of width x bits / 8 bytes, unpadded: B, G, R (, A) or palette indexes.
  std::vector<uint8_t> pixels;
  // 8-bit colour table as 0xRRGGBB words; 256 entries are written with a colour count of 0.
  std::vector<uint32_t> palette;

  int BytesPerPixel() const { return bits / 8; }
  int Stride() const { return (width * BytesPerPixel() + 3) & ~3; }
  // The pixel block as the engine holds it: bottom-up rows padded to 4 bytes.
  std::vector<uint8_t> StoredRows() const;
};

// Field offsets for tests that damage a record.
inline constexpr std::size_t kBmpSizeAt = 2;
inline constexpr std::size_t kBmpOffBitsAt = 10;
inline constexpr std::size_t kBmpInfoSizeAt = 14;
inline constexpr std::size_t kBmpWidthAt = 18;
inline constexpr std::size_t kBmpHeightAt = 22;
inline constexpr std::size_t kBmpBitCountAt = 28;

std::string WriteBmp(const BmpPicture& picture);
std::string WriteBc(const BmpPicture& picture, Tx04Stats* stats = nullptr);

// A picture of the given size and depth filled with a pattern that differs by position.
BmpPicture PatternPicture(int width, int height, int bits);

}  // namespace testkit
