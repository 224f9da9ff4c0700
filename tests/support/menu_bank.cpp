/*
 * Makes single-colour pictures in memory and packs named ones into an image bank. WriteMenuBank
 * turns each layer's picture into a BM record and hands the bank to WriteMbf, so the layer order
 * becomes the record order.
 */
#include "tests/support/menu_bank.h"

#include "tests/support/mbf_writer.h"

namespace testkit {

BmpPicture SolidPicture(int width, int height, int bits, int hot_x, int hot_y, uint32_t colour,
                        uint8_t alpha) {
  BmpPicture p;
  p.width = width;
  p.height = height;
  p.bits = bits;
  p.hot_x = hot_x;
  p.hot_y = hot_y;
  const int bpp = bits / 8;
  // Pixels are stored blue first: 0x102030 becomes 30 20 10. At 8 bits only the lowest byte is
  // used, as the palette index.
  const uint8_t bgr[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                          static_cast<uint8_t>(colour >> 16)};
  p.pixels.resize(static_cast<std::size_t>(width) * height * bpp);
  for (std::size_t i = 0; i < p.pixels.size(); i += static_cast<std::size_t>(bpp))
    for (int c = 0; c < bpp; ++c) p.pixels[i + c] = c < 3 ? bgr[c] : alpha;
  return p;
}

void SetAlpha(BmpPicture& picture, int x, int y, uint8_t alpha) {
  // The factor 4 holds for 32-bit pictures only; x = 2, y = 1 in a picture 16 wide gives byte 75.
  picture.pixels[(static_cast<std::size_t>(y) * picture.width + x) * 4 + 3] = alpha;
}

std::string WriteMenuBank(const std::vector<MenuLayer>& layers,
                          const std::optional<BmpPicture>& base) {
  MbfBank bank;
  if (base) bank.base = WriteBmp(*base);
  for (const MenuLayer& layer : layers)
    bank.images.push_back({layer.name, WriteBmp(layer.picture), std::nullopt});
  return WriteMbf(bank);
}

}  // namespace testkit
