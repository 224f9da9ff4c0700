// Whole-unit picture effects of the screen transitions: mosaic, a row rotated with
// wrap-around, and the negative.
#include <algorithm>
#include <cstring>

#include "graphics/compose/compose_area.h"
#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"

using compose::At;

namespace {

bool SameShape(const TDIBUnit& a, const TDIBUnit& b) {
  return a.Width == b.Width && a.Height == b.Height && a.BitCount() == b.BitCount();
}

}  // namespace

void TDIBBox::Mosaic(TDIBUnit* dst, TDIBUnit* src, int n) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || dst == src || n < 2) return;
  if (!SameShape(*dst, *src)) return;
  const int bpp = dst->BytesPerPixel;
  const int first_columns = n / 2 + 1;  // the first column block is narrower
  // A unit that holds one column block a row takes each row block's colours from the row
  // first_columns below the previous block's source row.
  const int source_stride = dst->Width <= first_columns ? first_columns : n;
  for (int block = 0, top = 0; top < dst->Height; ++block, top += n) {
    const int rows = std::min(n, dst->Height - top);
    const int source_row = block * source_stride;
    // The block row's first row, then copies of it: the mosaic runs at the speed of a copy.
    for (int left = 0, columns = first_columns; left < dst->Width; left += columns, columns = n) {
      const int w = std::min(columns, dst->Width - left);
      const uint8_t* colour = At(*src, left, source_row);
      uint8_t* d = At(*dst, left, top);
      for (int i = 0; i < w; ++i, d += bpp) std::memcpy(d, colour, 3);
    }
    for (int y = top + 1; y < top + rows; ++y)
      CopyRowColour(At(*dst, 0, y), At(*dst, 0, top), dst->Width, bpp, bpp);
  }
}

void TDIBBox::ScrollRowWrap(TDIBUnit* dst, TDIBUnit* src, int y, int shift) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || dst == src) return;
  if (!SameShape(*dst, *src) || y < 0 || y >= dst->Height) return;
  const int w = dst->Width, bpp = dst->BytesPerPixel;
  const int s = shift % w;  // the sign of shift
  // Pixel i takes pixel s + i, wrapped: two straight runs.
  const int start = s < 0 ? s + w : s;
  const int head = w - start;
  CopyRowColour(At(*dst, 0, y), At(*src, start, y), head, bpp, bpp);
  CopyRowColour(At(*dst, head, y), At(*src, 0, y), start, bpp, bpp);
}

void TDIBBox::Negate(TDIBUnit* unit) {
  if (!unit) unit = BackBuffer.get();
  if (!compose::Colour(unit)) return;
  for (int y = 0; y < unit->Height; ++y)
    NegateRow(At(*unit, 0, y), unit->Width, unit->BytesPerPixel);
}
