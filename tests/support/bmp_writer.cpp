#include "tests/support/bmp_writer.h"

#include <cstring>

namespace testkit {
namespace {

void Append32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Append16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

// Both headers and the colour table (or the 32-bit masks); bfSize and bfOffBits are put
// in afterwards.
std::string Headers(const BmpPicture& p, char type) {
  std::string out = {'B', type};
  Append32(out, 0);
  Append16(out, static_cast<uint16_t>(p.hot_x));
  Append16(out, static_cast<uint16_t>(p.hot_y));
  Append32(out, 0);
  Append32(out, 40);
  Append32(out, static_cast<uint32_t>(p.width));
  Append32(out, static_cast<uint32_t>(p.height));
  Append16(out, 1);
  Append16(out, static_cast<uint16_t>(p.bits));
  Append32(out, p.bits == 32 ? 3 : 0);  // 32 bits: channel masks follow
  Append32(out, static_cast<uint32_t>(p.Stride() * p.height));
  Append32(out, 2835);
  Append32(out, 2835);
  Append32(out,
           p.bits == 8 && p.palette.size() != 256 ? static_cast<uint32_t>(p.palette.size()) : 0);
  Append32(out, 0);
  if (p.bits == 8) {
    for (uint32_t c : p.palette) Append32(out, c & 0xFFFFFF);
  } else if (p.bits == 32) {
    for (int i = 0; i < 3; ++i) Append32(out, 0x12345678);  // masks the reader replaces
  }
  PutLe32(out, kBmpOffBitsAt, static_cast<uint32_t>(out.size()));
  return out;
}

}  // namespace

void PutLe32(std::string& out, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutLe16(std::string& out, std::size_t at, uint16_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>(v >> 8);
}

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
      for (int i = p.width * bpp - 1; i >= bpp; --i)
        row[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
    }
  }
  out += EncodeTx04(rows, p.Stride(), p.height, stats);
  PutLe32(out, kBmpSizeAt, static_cast<uint32_t>(out.size()));
  return out;
}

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
  if (bits == 8)
    for (uint32_t i = 0; i < 256; ++i) p.palette.push_back(i * 0x010203u & 0xFFFFFF);
  return p;
}

}  // namespace testkit
