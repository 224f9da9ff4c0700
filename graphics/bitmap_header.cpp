/*
 * Decodes a bitmap's two headers from raw little-endian bytes into structs. Numbers are assembled
 * byte by byte, so neither the host's byte order nor the buffer's alignment matters. The
 * fixed-size spans oblige the caller to supply a whole header, and fields are passed on as stored.
 */
#include "graphics/bitmap_header.h"

namespace {

uint16_t U16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t U32(const uint8_t* p) {
  // Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more never reaches
  // a signed int's sign bit.
  return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

}  // namespace

BitmapFileHeader BitmapFileHeader::Parse(std::span<const uint8_t, bmp::kFileHeaderSize> b) {
  BitmapFileHeader h;
  h.Type = {static_cast<char>(b[bmp::kTypeOffset]), static_cast<char>(b[bmp::kTypeOffset + 1])};
  h.Size = U32(&b[bmp::kSizeOffset]);
  // The cast restores the sign: bytes FF FF become -1, not 65535.
  h.HotX = static_cast<int16_t>(U16(&b[bmp::kReserved1Offset]));
  h.HotY = static_cast<int16_t>(U16(&b[bmp::kReserved2Offset]));
  h.OffBits = U32(&b[bmp::kOffBitsOffset]);
  return h;
}

BitmapInfoHeader BitmapInfoHeader::Parse(std::span<const uint8_t, bmp::kInfoHeaderSize> b) {
  BitmapInfoHeader h;
  h.Size = U32(&b[bmp::kBiSizeOffset]);
  h.Width = static_cast<int32_t>(U32(&b[bmp::kBiWidthOffset]));
  // Stays signed because a negative height marks a top-down bitmap.
  h.Height = static_cast<int32_t>(U32(&b[bmp::kBiHeightOffset]));
  h.Planes = U16(&b[bmp::kBiPlanesOffset]);
  h.BitCount = U16(&b[bmp::kBiBitCountOffset]);
  h.Compression = U32(&b[bmp::kBiCompressionOffset]);
  h.SizeImage = U32(&b[bmp::kBiSizeImageOffset]);
  h.XPelsPerMeter = static_cast<int32_t>(U32(&b[bmp::kBiXPelsOffset]));
  h.YPelsPerMeter = static_cast<int32_t>(U32(&b[bmp::kBiYPelsOffset]));
  h.ClrUsed = U32(&b[bmp::kBiClrUsedOffset]);
  h.ClrImportant = U32(&b[bmp::kBiClrImportantOffset]);
  return h;
}
