/*
 * Builds the header structs from raw bytes one little-endian field at a time, so that struct
 * padding and the host's byte order do not matter, and leaves checking the values to the reading
 * code in TDIBUnit.
 */
#include "graphics/image/bitmap_header.h"

#include "platform/le_bytes.h"

BitmapFileHeader BitmapFileHeader::Parse(std::span<const uint8_t, bmp::kFileHeaderSize> b) {
  BitmapFileHeader h;
  h.Type = {static_cast<char>(b[bmp::kTypeOffset]), static_cast<char>(b[bmp::kTypeOffset + 1])};
  h.Size = LeU32(&b[bmp::kSizeOffset]);
  // The cast keeps the sign: stored bytes FF FF give -1, not 65535.
  h.HotX = static_cast<int16_t>(LeU16(&b[bmp::kReserved1Offset]));
  h.HotY = static_cast<int16_t>(LeU16(&b[bmp::kReserved2Offset]));
  h.OffBits = LeU32(&b[bmp::kOffBitsOffset]);
  return h;
}

BitmapInfoHeader BitmapInfoHeader::Parse(std::span<const uint8_t, bmp::kInfoHeaderSize> b) {
  BitmapInfoHeader h;
  // ReadBitmap finds the colour table by this value: with 40 the table starts at byte 54 of the
  // record.
  h.Size = LeU32(&b[bmp::kBiSizeOffset]);
  h.Width = static_cast<int32_t>(LeU32(&b[bmp::kBiWidthOffset]));
  // Read as signed, so a top-down picture arrives with a negative height, which ReadBitmap
  // refuses.
  h.Height = static_cast<int32_t>(LeU32(&b[bmp::kBiHeightOffset]));
  h.Planes = LeU16(&b[bmp::kBiPlanesOffset]);
  h.BitCount = LeU16(&b[bmp::kBiBitCountOffset]);
  h.Compression = LeU32(&b[bmp::kBiCompressionOffset]);
  h.SizeImage = LeU32(&b[bmp::kBiSizeImageOffset]);
  h.XPelsPerMeter = static_cast<int32_t>(LeU32(&b[bmp::kBiXPelsOffset]));
  h.YPelsPerMeter = static_cast<int32_t>(LeU32(&b[bmp::kBiYPelsOffset]));
  h.ClrUsed = LeU32(&b[bmp::kBiClrUsedOffset]);
  h.ClrImportant = LeU32(&b[bmp::kBiClrImportantOffset]);
  return h;
}
