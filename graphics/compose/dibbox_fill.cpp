// Filling a unit with one colour, and a horizontal line.
#include <algorithm>
#include <cstring>

#include "graphics/compose/compose_area.h"
#include "graphics/engine/dibbox.h"

using compose::At;

void TDIBBox::Fill(TDIBUnit* unit, int r, int g, int b) {
  if (!unit) unit = BackBuffer.get();
  if (!compose::Colour(unit)) return;
  // A 3-byte unit gets B, G, R; a 4-byte one the value 0x00RRGGBB, fourth byte 0.
  const uint8_t pixel[4] = {static_cast<uint8_t>(b), static_cast<uint8_t>(g),
                            static_cast<uint8_t>(r), 0};
  const int bpp = unit->BytesPerPixel;
  // One row pixel by pixel, the others copied from it: a screen is half a million pixels.
  uint8_t* first = At(*unit, 0, 0);
  for (int x = 0; x < unit->Width; ++x)
    std::memcpy(first + static_cast<std::ptrdiff_t>(x) * bpp, pixel, static_cast<std::size_t>(bpp));
  const std::size_t row_bytes =
      static_cast<std::size_t>(unit->Width) * static_cast<std::size_t>(bpp);
  for (int y = 1; y < unit->Height; ++y) std::memcpy(At(*unit, 0, y), first, row_bytes);
}

void TDIBBox::HLine(TDIBUnit* dst, int x, int y, int count, uint32_t colour) {
  const bool to_screen = dst == nullptr;
  if (!dst) dst = BackBuffer.get();
  if (!compose::Colour(dst) || x < 0 || y < 0 || x >= dst->Width || y >= dst->Height) return;
  // The run stops at the row's end.
  const int n = std::min(count, dst->Width - x);
  if (n <= 0) return;
  const uint8_t pixel[3] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16)};
  uint8_t* d = At(*dst, x, y);
  for (int i = 0; i < n; ++i, d += dst->BytesPerPixel) std::memcpy(d, pixel, 3);
  if (to_screen) dst->AddDirtyRect(x, y, n, 1);
}
