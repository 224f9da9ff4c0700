// Blits of one unit into another: opaque, per-pixel alpha (also over a separate backdrop and
// limited to the last animation part), darkened, and the copy through a mask's shape.
#include <algorithm>

#include "graphics/compose/compose_area.h"
#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"

using compose::At;

// Routes by the source's HasAlpha flag once a null unit on either side has become the back buffer.
// The substitution has to happen here, because BlitOpaque and BlitAlpha make none. If both
// arguments are null they end up as the same unit, which either path refuses.
void TDIBBox::Blit(TDIBUnit* dst, TDIBUnit* src, int x, int y) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (src && src->HasAlpha)
    BlitAlpha(dst, src, x, y);
  else
    BlitOpaque(dst, src, x, y);
}

void TDIBBox::BlitOpaque(TDIBUnit* dst, TDIBUnit* src, int x, int y) {
  if (!compose::Usable(dst) || !compose::Usable(src) || dst == src) return;
  const int dbpp = dst->BytesPerPixel, sbpp = src->BytesPerPixel;
  // Equal depths copy whole pixels; otherwise only B, G, R units convert.
  if (dbpp != sbpp && !(compose::Colour(dst) && compose::Colour(src))) return;
  // Comes after the refusals above because it changes state: it records the source area in src and
  // the destination area in dst, and grows the dirty rectangle when dst is the back buffer. The
  // row walk is handed src alone and relies on that record.
  if (!ClipBlit(dst, src, x, y)) return;
  compose::ForEachClippedRow(*src, [&](int dx, int dy, int sx, int sy, int w) {
    // A whole-pixel copy carries the fourth byte of 4-byte units along; the conversion writes B,
    // G, R and leaves a destination's fourth byte as it was.
    if (dbpp == sbpp)
      CopyRowBytes(At(*dst, dx, dy), At(*src, sx, sy), w * sbpp);
    else
      CopyRowConvert(At(*dst, dx, dy), At(*src, sx, sy), w, dbpp, sbpp);
  });
}

void TDIBBox::BlitAlpha(TDIBUnit* dst, TDIBUnit* src, int x, int y) {
  if (!compose::Colour(dst) || !compose::Usable(src) || src->BytesPerPixel != 4 || dst == src)
    return;
  if (!ClipBlit(dst, src, x, y)) return;
  // 0 for a 3-byte destination, which sends AlphaBlendRow to the stream kernel, and 1 for a 4-byte
  // one, which makes it step pixel by pixel.
  const int extra = dst->BytesPerPixel - 3;
  compose::ForEachClippedRow(*src, [&](int dx, int dy, int sx, int sy, int w) {
    AlphaBlendRow(At(*dst, dx, dy), At(*src, sx, sy), w, extra);
  });
}

void TDIBBox::BlitDark(TDIBUnit* dst, TDIBUnit* src, int x, int y) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || dst == src) return;
  if (!ClipBlit(dst, src, x, y)) return;
  compose::ForEachClippedRow(*src, [&](int dx, int dy, int sx, int sy, int w) {
    HalveRow(At(*dst, dx, dy), At(*src, sx, sy), w, dst->BytesPerPixel, src->BytesPerPixel);
  });
}

// The rectangle is both the area read and the place written, corners inclusive. Negative corners
// are cut: Left -5 with Right 9 draws columns 0 to 9. Passing the right or bottom edge of either
// unit draws nothing, so with 640 columns a Right of 639 is accepted and 640 is not.
void TDIBBox::BlitDarkRect(TDIBUnit* dst, TDIBUnit* src, const TRect& rect) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || dst == src) return;
  if (!ClipBlitRect(dst, src, rect, rect.Left, rect.Top)) return;
  compose::ForEachClippedRow(*src, [&](int dx, int dy, int sx, int sy, int w) {
    HalveRow(At(*dst, dx, dy), At(*src, sx, sy), w, dst->BytesPerPixel, src->BytesPerPixel);
  });
}

// Works out its own area instead of calling ClipBlit, so the clip fields of both units and the
// dirty rectangle stay as they were.
void TDIBBox::BlitAlphaInPartRect(TDIBUnit* src, int x, int y) {
  TDIBUnit* dst = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Usable(src) || src->BytesPerPixel != 4 || dst == src)
    return;
  const TRect& part = PartRect;  // corners inclusive
  // Inclusive like the part's corners, and in 64 bits so that a large x or y cannot overflow the
  // sum.
  const int64_t right = int64_t{x} + src->Width - 1, bottom = int64_t{y} + src->Height - 1;
  if (x > part.Right || y > part.Bottom || right < part.Left || bottom < part.Top) return;
  // The part of the placed source inside the part rectangle and the back buffer.
  const int64_t left = std::max<int64_t>({x, part.Left, 0});
  const int64_t top = std::max<int64_t>({y, part.Top, 0});
  const int64_t last_x = std::min<int64_t>({right, part.Right, dst->Width - 1});
  const int64_t last_y = std::min<int64_t>({bottom, part.Bottom, dst->Height - 1});
  if (last_x < left || last_y < top) return;
  // With x 10, a source 50 wide, a part from 20 to 40 and a wide enough buffer, left is 20, last_x
  // is 40 and w is 21; reading starts at source column left - x, which is 10.
  const int w = static_cast<int>(last_x - left + 1);
  const int extra = dst->BytesPerPixel - 3;
  for (int64_t py = top; py <= last_y; ++py) {
    const int dx = static_cast<int>(left), dy = static_cast<int>(py);
    AlphaBlendRow(At(*dst, dx, dy), At(*src, static_cast<int>(left - x), static_cast<int>(py - y)),
                  w, extra);
  }
}

void TDIBBox::BlitAlphaOver(TDIBUnit* dst, TDIBUnit* bg, TDIBUnit* src, int x, int y) {
  if (!dst) dst = BackBuffer.get();
  if (!bg) bg = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(bg) || !compose::Usable(src)) return;
  if (src->BytesPerPixel != 4 || bg == src || dst == src || dst->Width != bg->Width) return;
  // The result goes to dst at the backdrop's place, so dst must hold the whole area.
  const auto area = compose::Place(bg->Width, bg->Height, src->Width, src->Height, x, y);
  if (!area || !compose::Covers(*dst, area->dx + area->w, area->dy + area->h)) return;
  // Clipped against the backdrop, not dst, so the destination area is recorded in bg and the same
  // coordinates then serve both units.
  if (!ClipBlit(bg, src, x, y)) return;
  // ClipBlit marks the back buffer only when it is the unit clipped against, here bg. A back
  // buffer that receives the result has to be marked separately.
  if (dst == BackBuffer.get()) dst->AddDirtyBounds(bg->DestClip);
  compose::ForEachClippedRow(*src, [&](int dx, int dy, int sx, int sy, int w) {
    AlphaOverRow(At(*dst, dx, dy), At(*bg, dx, dy), At(*src, sx, sy), w, dst->BytesPerPixel,
                 bg->BytesPerPixel);
  });
}

void TDIBBox::CopyMasked(TDIBUnit* dst, TDIBUnit* src, TDIBUnit* mask, int x, int y) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!mask) mask = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || !compose::Usable(mask)) return;
  // Equal sizes let src be read at the destination's coordinates without clipping of its own; only
  // the mask is placed at (x, y).
  if (src == mask || dst == src || dst->Width != src->Width || dst->Height != src->Height) return;
  // Only a mask with a coverage byte has a shape; any other copies its whole area.
  const bool shaped = mask->AlphaExtra != 0 && mask->BytesPerPixel == 4;
  if (!ClipBlit(dst, mask, x, y)) return;
  const int dbpp = dst->BytesPerPixel, sbpp = src->BytesPerPixel;
  compose::ForEachClippedRow(*mask, [&](int dx, int dy, int mx, int my, int w) {
    uint8_t* d = At(*dst, dx, dy);
    const uint8_t* s = At(*src, dx, dy);
    if (!shaped) return CopyRowColour(d, s, w, dbpp, sbpp);
    const uint8_t* m = At(*mask, mx, my);
    // Coverage is a yes or no here: 1 copies the full colour just as 255 does, and 0 leaves the
    // destination pixel.
    for (int i = 0; i < w; ++i, d += dbpp, s += sbpp, m += 4)
      if (m[3] != 0) CopyRowColour(d, s, 1, dbpp, sbpp);
  });
}
