/*
 * Writes pictures as plain BMP files or as the "BC" variant, whose rows are compressed. Both start
 * from the same headers and the same bottom-up rows; the file size is put in last, once the length
 * of the pixel data is known. PatternPicture supplies pictures with predictable content.
 */
#include "tests/support/bmp_writer.h"
#include "tests/support/le_write.h"

#include <cstring>

namespace testkit {
namespace {

// Both headers and the colour table (or the 32-bit masks); bfSize and bfOffBits are put
// in afterwards.
std::string Headers(const BmpPicture& p, char type) {
  std::string out = {'B', type};
  AppendLe32(out, 0);
  AppendLe16(out, static_cast<uint16_t>(p.hot_x));
  AppendLe16(out, static_cast<uint16_t>(p.hot_y));
  AppendLe32(out, 0);
  AppendLe32(out, 40);
  AppendLe32(out, static_cast<uint32_t>(p.width));
  AppendLe32(out, static_cast<uint32_t>(p.height));
  AppendLe16(out, 1);
  AppendLe16(out, static_cast<uint16_t>(p.bits));
  AppendLe32(out, p.bits == 32 ? 3 : 0);  // 32 bits: channel masks follow
  AppendLe32(out, static_cast<uint32_t>(p.Stride() * p.height));
  AppendLe32(out, 2835);
  AppendLe32(out, 2835);
  // By BMP convention 0 stands for the full 256 colours, so only other table sizes are written
  // out.
  AppendLe32(out,
             p.bits == 8 && p.palette.size() != 256 ? static_cast<uint32_t>(p.palette.size()) : 0);
  AppendLe32(out, 0);
  if (p.bits == 8) {
    for (uint32_t c : p.palette) AppendLe32(out, c & 0xFFFFFF);
  } else if (p.bits == 32) {
    for (int i = 0; i < 3; ++i) AppendLe32(out, 0x12345678);  // masks the reader replaces
  }
  // Taken before any rows are appended, so it points just past the tables: 54 + 1024 = 1078 with
  // 256 colours, 54 + 12 = 66 at 32 bits.
  PutLe32(out, kBmpOffBitsAt, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace

// The top row of the picture lands last, as BMP stores it, and the bytes between the row's end and
// the stride stay zero.
std::vector<uint8_t> BmpPicture::StoredRows() const {
  const std::size_t row = static_cast<std::size_t>(width) * BytesPerPixel();
  std::vector<uint8_t> out(static_cast<std::size_t>(Stride()) * height, 0);
  for (int y = 0; y < height; ++y)
    std::memcpy(&out[static_cast<std::size_t>(height - 1 - y) * Stride()], &pixels[y * row], row);
  return out;
}

std::string WriteBmp(const BmpPicture& p) {
  std::string out = Headers(p, 'M');
  std::vector<uint8_t> rows = p.StoredRows();
  out.append(reinterpret_cast<const char*>(rows.data()), rows.size());
  PutLe32(out, kBmpSizeAt, static_cast<uint32_t>(out.size()));
  return out;
}

std::string WriteBc(const BmpPicture& p, Tx04Stats* stats) {
  std::string out = Headers(p, 'C');
  std::vector<uint8_t> rows = p.StoredRows();
  const int bpp = p.BytesPerPixel();
  if (bpp >= 2) {
    // Each byte from the second pixel on holds its difference to the pixel on its left.
    for (int y = 0; y < p.height; ++y) {
      uint8_t* row = &rows[static_cast<std::size_t>(y) * p.Stride()];
      // Goes from right to left so that the left neighbour still has its original value when it is
      // subtracted: 10, 12, 15 in one channel become 10, 2, 3. Padding bytes are left alone.
      for (int i = p.width * bpp - 1; i >= bpp; --i)
        row[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
    }
  }
  out += EncodeTx04(rows, p.Stride(), p.height, stats);
  // This is the compressed length, while the image size in the headers remains stride times
  // height.
  PutLe32(out, kBmpSizeAt, static_cast<uint32_t>(out.size()));
  return out;
}

// Values wrap at 256 and differ by column, row and channel, so swapped or shifted pixels tend to
// show: x 2, y 1, channel 1 gives 14 + 31 + 60 + 2 = 107.
BmpPicture PatternPicture(int width, int height, int bits) {
  BmpPicture p;
  p.width = width;
  p.height = height;
  p.bits = bits;
  const int bpp = bits / 8;
  p.pixels.resize(static_cast<std::size_t>(width) * height * bpp);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < bpp; ++c)
        p.pixels[(static_cast<std::size_t>(y) * width + x) * bpp + c] =
            static_cast<uint8_t>(x * 7 + y * 31 + c * 60 + (x * y) % 5);
  // Each entry has different channel values, such as 0x020406 for 2, which shows up channels read
  // in the wrong order.
  if (bits == 8)
    for (uint32_t i = 0; i < 256; ++i) p.palette.push_back(i * 0x010203u & 0xFFFFFF);
  return p;
}

}  // namespace testkit
