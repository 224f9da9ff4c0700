// Copies of areas between units: a rectangle to a position, a grab of an area into a unit
// of its size, and the whole pixel block.
#include <algorithm>
#include <cstring>

#include "graphics/compose/compose_area.h"
#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"

using compose::At;

void TDIBBox::CopyUnitRect(TDIBUnit* dst, int dx, int dy, TDIBUnit* src, const TRect& rect) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || dst == src) return;
  int w = rect.Right, h = rect.Bottom;  // the last two fields are the size
  if (w <= 0 || h <= 0) return;
  // Negative positions: the corner pixels have no address.
  if (dx < 0 || dy < 0 || rect.Left < 0 || rect.Top < 0) return;
  if (dx >= dst->Width || dy >= dst->Height) return;
  w = std::min(w, dst->Width - dx);
  h = std::min(h, dst->Height - dy);
  if (rect.Left >= src->Width || rect.Top >= src->Height) return;
  w = std::min(w, src->Width - rect.Left);
  h = std::min(h, src->Height - rect.Top);
  if (dst == BackBuffer.get()) dst->AddDirtyRect(dx, dy, w, h);
  for (int r = 0; r < h; ++r)
    CopyRowConvert(At(*dst, dx, dy + r), At(*src, rect.Left, rect.Top + r), w, dst->BytesPerPixel,
                   src->BytesPerPixel);
}

void TDIBBox::GrabRect(TDIBUnit* dst, TDIBUnit* src, const TRect& rect) {
  if (!dst) dst = BackBuffer.get();
  if (!src) src = BackBuffer.get();
  if (!compose::Colour(dst) || !compose::Colour(src) || dst == src) return;
  // The clipping step sees the area read as drawn into src, so a grab from the back buffer
  // marks that area dirty.
  if (!ClipBlit(src, dst, rect.Left, rect.Top)) return;
  compose::ForEachClippedRow(*dst, [&](int x, int y, int dx, int dy, int w) {
    CopyRowColour(At(*dst, dx, dy), At(*src, x, y), w, dst->BytesPerPixel, src->BytesPerPixel);
  });
}

void TDIBBox::CopyUnitRaw(TDIBUnit* dst, TDIBUnit* src) {
  if (!compose::Usable(dst) || !compose::Usable(src) || dst == src) return;
  if (dst->Width != src->Width || dst->Height != src->Height || dst->BitCount() != src->BitCount())
    return;
  std::memcpy(dst->Pixels, src->Pixels, std::min(dst->PixelBytes(), src->PixelBytes()));
}
