// The constant-alpha blend of a source over a backdrop, every pixel or dithered.
#include <algorithm>

#include "graphics/compose/compose_area.h"
#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"

using compose::At;

void TDIBBox::BlendConst(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* bg, int x, int y, int alpha,
                         int mode) {
  if (!dst) dst = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || !compose::Colour(bg) || dst == src) return;
  const bool coverage = src->AlphaExtra != 0;
  if (coverage && src->BytesPerPixel != 4) return;
  // The backdrop is read at the destination's places: it must hold the whole area.
  const auto area = compose::Place(dst->Width, dst->Height, src->Width, src->Height, x, y);
  if (!area || !compose::Covers(*bg, area->dx + area->w, area->dy + area->h)) return;
  if (!ClipBlit(dst, src, x, y)) return;
  alpha = std::clamp(alpha, 0, 255);
  const bool dithered = mode == 1 || mode == 2;
  const int step = dithered ? 2 : 1;
  const int sbpp = src->BytesPerPixel, dbpp = dst->BytesPerPixel, bbpp = bg->BytesPerPixel;
  compose::ForEachClippedRow(*src, [&](int dx, int dy, int sx, int sy, int w) {
    // Dithered: odd source rows start one pixel to the right, every second pixel is drawn.
    const int first = dithered && (sy & 1) ? 1 : 0;
    const uint8_t* s = At(*src, sx + first, sy);
    uint8_t* d = At(*dst, dx + first, dy);
    const uint8_t* b = At(*bg, dx + first, dy);
    if (coverage) {
      // Every second pixel up to the area's edge.
      const int count = dithered ? (w - first + 1) / 2 : w;
      BlendRowCoverage(alpha, s, d, b, step * sbpp, step * dbpp, step * bbpp, count);
      return;
    }
    // Half the width, rounded down, from either start: the last pixel of an odd-width
    // area is left out on even rows.
    const int count = dithered ? w / 2 : w;
    if (count == 0) return;
    if (UseMmx)
      BlendRowMmx(s, d, b, step * sbpp, step * dbpp, step * bbpp, alpha, count);
    else
      BlendRowLut(alpha, s, d, b, step * sbpp, step * dbpp, step * bbpp, count);
  });
}
