// The fixed byte layouts at the head of a "BM" picture and of the compressed "BC" record:
// a 14-byte file header and a 40-byte information header, both little-endian. They are read
// and written field by field; the offsets below are the layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace bmp {

// File header.
inline constexpr std::size_t kTypeOffset = 0;       // "BM" or "BC"
inline constexpr std::size_t kSizeOffset = 2;       // u32 size of the whole record
inline constexpr std::size_t kReserved1Offset = 6;  // i16 hot spot x
inline constexpr std::size_t kReserved2Offset = 8;  // i16 hot spot y
inline constexpr std::size_t kOffBitsOffset = 10;   // u32 offset of the pixel data
inline constexpr std::size_t kFileHeaderSize = 14;
static_assert(kSizeOffset == kTypeOffset + 2 && kReserved1Offset == kSizeOffset + 4 &&
              kReserved2Offset == kReserved1Offset + 2 && kOffBitsOffset == kReserved2Offset + 2 &&
              kFileHeaderSize == kOffBitsOffset + 4);

// Information header, offsets from its own start.
inline constexpr std::size_t kBiSizeOffset = 0;
inline constexpr std::size_t kBiWidthOffset = 4;
inline constexpr std::size_t kBiHeightOffset = 8;
inline constexpr std::size_t kBiPlanesOffset = 12;    // u16
inline constexpr std::size_t kBiBitCountOffset = 14;  // u16
inline constexpr std::size_t kBiCompressionOffset = 16;
inline constexpr std::size_t kBiSizeImageOffset = 20;
inline constexpr std::size_t kBiXPelsOffset = 24;
inline constexpr std::size_t kBiYPelsOffset = 28;
inline constexpr std::size_t kBiClrUsedOffset = 32;
inline constexpr std::size_t kBiClrImportantOffset = 36;
inline constexpr std::size_t kInfoHeaderSize = 40;
static_assert(kBiWidthOffset == kBiSizeOffset + 4 && kBiHeightOffset == kBiWidthOffset + 4 &&
              kBiPlanesOffset == kBiHeightOffset + 4 && kBiBitCountOffset == kBiPlanesOffset + 2 &&
              kBiCompressionOffset == kBiBitCountOffset + 2 &&
              kBiSizeImageOffset == kBiCompressionOffset + 4 &&
              kBiXPelsOffset == kBiSizeImageOffset + 4 && kBiYPelsOffset == kBiXPelsOffset + 4 &&
              kBiClrUsedOffset == kBiYPelsOffset + 4 &&
              kBiClrImportantOffset == kBiClrUsedOffset + 4 &&
              kInfoHeaderSize == kBiClrImportantOffset + 4);

inline constexpr std::size_t kColourTableEntries = 256;
inline constexpr uint32_t kBiRgb = 0;

}  // namespace bmp

struct BitmapFileHeader {
  std::array<char, 2> Type{};
  uint32_t Size = 0;
  int16_t HotX = 0;  // the first reserved word
  int16_t HotY = 0;  // the second reserved word
  uint32_t OffBits = 0;

  static BitmapFileHeader Parse(std::span<const uint8_t, bmp::kFileHeaderSize> bytes);
};

struct BitmapInfoHeader {
  uint32_t Size = 0;
  int32_t Width = 0;
  int32_t Height = 0;  // positive: rows stored bottom-up
  uint16_t Planes = 0;
  uint16_t BitCount = 0;
  uint32_t Compression = 0;
  uint32_t SizeImage = 0;
  int32_t XPelsPerMeter = 0;
  int32_t YPelsPerMeter = 0;
  uint32_t ClrUsed = 0;
  uint32_t ClrImportant = 0;

  static BitmapInfoHeader Parse(std::span<const uint8_t, bmp::kInfoHeaderSize> bytes);
};

// One colour-table entry, in its stored byte order.
struct RgbQuad {
  uint8_t Blue = 0;
  uint8_t Green = 0;
  uint8_t Red = 0;
  uint8_t Reserved = 0;

  // The entry read as the little-endian word it is stored as (0x00RRGGBB).
  constexpr uint32_t Word() const {
    return uint32_t{Blue} | uint32_t{Green} << 8 | uint32_t{Red} << 16 | uint32_t{Reserved} << 24;
  }
  static constexpr RgbQuad FromWord(uint32_t w) {
    return {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(w >> 16),
            static_cast<uint8_t>(w >> 24)};
  }
  friend bool operator==(const RgbQuad&, const RgbQuad&) = default;
};

// A surface's description as the drawing code takes it: the header and a 256-entry colour
// table (for 32-bit pictures its first three words are the channel masks).
struct TBitmapInfo {
  BitmapInfoHeader Header;
  std::array<RgbQuad, bmp::kColourTableEntries> Colours{};
};
