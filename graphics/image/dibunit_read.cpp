// Reading one picture from an open file: "BM" bitmaps of 8, 16, 24 and 32 bits, "BC"
// records (the same headers over a TX04 stream whose rows hold left-neighbour deltas), and
// JPEG. Headers come from game data and are checked before anything is allocated.
#include <algorithm>
#include <array>
#include <cstring>

#include "graphics/image/dibunit.h"
#include "graphics/image/jpeg_decoder.h"

namespace {

// Closes the handle on every way out when the caller asked for it.
class CloseOnExit {
 public:
  CloseOnExit(platform::FileHandle handle, bool close) : handle_(handle), close_(close) {}
  ~CloseOnExit() {
    if (close_) platform::FileClose(handle_);
  }
  CloseOnExit(const CloseOnExit&) = delete;
  CloseOnExit& operator=(const CloseOnExit&) = delete;

 private:
  platform::FileHandle handle_;
  bool close_;
};

int BytesPerPixelFor(int bit_count) {
  switch (bit_count) {
    case 8:
      return 1;
    case 16:
      return 2;
    case 24:
      return 3;
    case 32:
      return 4;
    default:
      return 0;
  }
}

// Bytes from start to the end of the record: the byte count when the caller gave one,
// never beyond the end of the file.
int64_t RecordExtent(platform::FileHandle handle, int64_t start, uint32_t size) {
  int64_t extent = std::max<int64_t>(0, platform::FileSize(handle) - start);
  if (size != 0) extent = std::min<int64_t>(extent, size);
  return extent;
}

// Rows of a "BC" picture hold, from the second pixel on, each byte's difference to the
// same byte of the pixel to its left.
void UndoRowDeltas(uint8_t* pixels, int width, int height, int stride, int bpp) {
  for (int y = 0; y < height; ++y) {
    uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride);
    for (int i = bpp; i < width * bpp; ++i) row[i] = static_cast<uint8_t>(row[i] + row[i - bpp]);
  }
}

}  // namespace

bool TDIBUnit::ReadImage(platform::FileHandle handle, uint32_t size, bool close) {
  CloseOnExit closer(handle, close);
  const int64_t start = platform::FileTell(handle);
  if (start < 0) return false;
  std::array<uint8_t, bmp::kFileHeaderSize> head{};
  if (platform::FileRead(handle, head.data(), head.size()) != static_cast<long>(head.size()))
    return false;
  if (std::memcmp(&head[6], "JFIF", 4) == 0) return ReadJpeg(handle, start, size);
  const BitmapFileHeader file = BitmapFileHeader::Parse(head);
  if (file.Type[0] != 'B' || (file.Type[1] != 'M' && file.Type[1] != 'C')) return false;
  return ReadBitmap(handle, start, file, size, close);
}

bool TDIBUnit::ReadBitmap(platform::FileHandle handle, int64_t start, const BitmapFileHeader& file,
                          uint32_t size, bool close) {
  std::array<uint8_t, bmp::kInfoHeaderSize> raw{};
  if (platform::FileRead(handle, raw.data(), raw.size()) != static_cast<long>(raw.size()))
    return false;
  const BitmapInfoHeader info = BitmapInfoHeader::Parse(raw);
  const bool compressed = file.Type[1] == 'C';

  // From here on the old pixels are gone; a damaged picture leaves the unit empty.
  DropPixels();
  HotX = HotY = 0;

  const int bpp = BytesPerPixelFor(info.BitCount);
  const int64_t extent = RecordExtent(handle, start, size);
  if (bpp == 0 || info.Width <= 0 || info.Height <= 0) return false;
  const int64_t stride = (int64_t{info.Width} * bpp + 3) & ~int64_t{3};
  if (stride > static_cast<int64_t>(kMaxPixelBytes) / info.Height) return false;
  const int64_t headers = int64_t{bmp::kFileHeaderSize} + bmp::kInfoHeaderSize;
  if (file.OffBits < headers || file.OffBits >= extent) return false;
  if (int64_t{bmp::kFileHeaderSize} + info.Size > extent) return false;
  // A compressed record's size says where the next record starts; one too small to hold its
  // own headers would send the reader back over the same bytes, so each of a bank's names
  // could make a full-size picture from one short record.
  if (compressed && int64_t{file.Size} < file.OffBits) return false;

  Info.Header = info;
  Info.Colours.fill({});
  Width = info.Width;
  Height = info.Height;
  BytesPerPixel = bpp;
  Stride = static_cast<int>(stride);
  if (bpp >= 3) {
    HotX = file.HotX;
    HotY = file.HotY;
  }
  if (bpp == 4) {
    AlphaExtra = 1;
    HasAlpha = true;
  }

  if (bpp == 1) {
    const uint32_t entries = info.ClrUsed == 0 ? 256 : std::min<uint32_t>(info.ClrUsed, 256);
    std::array<uint8_t, bmp::kColourTableEntries * 4> table{};
    platform::FileSeek(handle, start + bmp::kFileHeaderSize + info.Size);
    long got = platform::FileRead(handle, table.data(), std::size_t{entries} * 4);
    for (long i = 0; i + 4 <= got; i += 4)
      Info.Colours[static_cast<std::size_t>(i / 4)] = {table[i], table[i + 1], table[i + 2],
                                                       table[i + 3]};
  } else if (bpp == 4) {
    Info.Colours[0] = RgbQuad::FromWord(0xFF0000);
    Info.Colours[1] = RgbQuad::FromWord(0x00FF00);
    Info.Colours[2] = RgbQuad::FromWord(0x0000FF);
  }

  platform::FileSeek(handle, start + file.OffBits);
  Memory.assign(PixelBytes() + kReadSlack, 0);
  Pixels = Memory.data();

  if (compressed) {
    // The record is read as bfSize bytes from the data on, which runs past the record's end
    // by the header size: at the end of the entry or the file that is a short read, and the
    // stream decodes from what was read. Operations that copy nothing are legal, so a
    // stream's length says nothing about its output; the decoder stops where it ends.
    const int64_t want = std::min<int64_t>(file.Size, extent - file.OffBits);
    std::vector<uint8_t> stream(static_cast<std::size_t>(want));
    long got = platform::FileRead(handle, stream.data(), stream.size());
    stream.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    if (!close) platform::FileSeek(handle, start + file.Size);
    // A stream of another kind or version writes nothing and the picture stays black, as
    // its pixel block starts zeroed; only a damaged stream is refused.
    if (DecodeTx04(stream, Memory) == kTx04Damaged) {
      DropPixels();
      return false;
    }
    if (bpp >= 2) UndoRowDeltas(Pixels, Width, Height, Stride, bpp);
  } else {
    // A file cut short leaves the missing rows black.
    platform::FileRead(handle, Pixels, PixelBytes());
  }
  Loaded = true;
  return true;
}

bool TDIBUnit::ReadJpeg(platform::FileHandle handle, int64_t start, uint32_t size) {
  platform::FileSeek(handle, start);
  const int64_t available = std::max<int64_t>(0, platform::FileSize(handle) - start);
  std::vector<uint8_t> data(static_cast<std::size_t>(std::min<int64_t>(size, available)));
  long got = platform::FileRead(handle, data.data(), data.size());
  data.resize(got > 0 ? static_cast<std::size_t>(got) : 0);

  JpegImage image;
  if (!DecodeJpeg(data, kMaxPixelBytes, image)) return false;  // the unit stays as it was

  const int keep_hot_x = HotX, keep_hot_y = HotY;
  DropPixels();
  Make24(image.width, image.height, kReadSlack);
  HotX = keep_hot_x;
  HotY = keep_hot_y;
  const std::size_t row_bytes = static_cast<std::size_t>(image.width) * 3;
  for (int y = 0; y < image.height; ++y)
    std::memcpy(RowAt(y), &image.rows[static_cast<std::size_t>(y) * row_bytes], row_bytes);
  Loaded = true;
  return true;
}
