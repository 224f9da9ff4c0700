// Clipping of the compositing operations: where a source lands in a destination, recorded
// in both units, and the back buffer's dirty rectangle grown by what is drawn into it.
#include <algorithm>
#include <cstdint>

#include "graphics/compose/compose_area.h"
#include "graphics/engine/dibbox.h"

bool TDIBBox::ClipBlit(TDIBUnit* dst, TDIBUnit* src, int x, int y) {
  if (!compose::Usable(dst) || !compose::Usable(src)) return false;
  const auto p = compose::Place(dst->Width, dst->Height, src->Width, src->Height, x, y);
  if (!p) return false;
  src->SrcClip = {p->sx, p->sy, p->sx + p->w, p->sy + p->h};
  src->DestX = p->dx;
  src->DestY = p->dy;
  dst->DestClip = {p->dx, p->dy, p->dx + p->w, p->dy + p->h};
  // Right and bottom are exclusive: one extra column and row are presented.
  if (dst == BackBuffer.get()) dst->AddDirtyBounds(dst->DestClip);
  return true;
}

bool TDIBBox::ClipBlitRect(TDIBUnit* dst, TDIBUnit* src, const TRect& rect, int x, int y) {
  if (!compose::Usable(dst) || !compose::Usable(src)) return false;
  // Corners inclusive; worked in 64 bits so that no position can overflow.
  int64_t left = rect.Left, top = rect.Top, right = rect.Right, bottom = rect.Bottom;
  int64_t dx = x, dy = y;
  if (right < left || bottom < top) return false;
  // An area that starts left of or above either unit is cut there.
  const int64_t cut_x = std::max({int64_t{0}, -left, -dx});
  const int64_t cut_y = std::max({int64_t{0}, -top, -dy});
  left += cut_x;
  top += cut_y;
  dx += cut_x;
  dy += cut_y;
  if (right < left || bottom < top) return false;
  const int64_t w = right - left + 1, h = bottom - top + 1;
  // An area that passes the right or bottom edge of either unit is not drawn at all.
  if (right >= src->Width || bottom >= src->Height) return false;
  if (dx + w > dst->Width || dy + h > dst->Height) return false;
  const auto i = [](int64_t v) { return static_cast<int>(v); };
  src->SrcClip = {i(left), i(top), i(right + 1), i(bottom + 1)};
  src->DestX = i(dx);
  src->DestY = i(dy);
  dst->DestClip = {i(dx), i(dy), i(dx + w), i(dy + h)};
  if (dst == BackBuffer.get()) dst->AddDirtyBounds(dst->DestClip);
  return true;
}

uint8_t* TDIBBox::PixelAt(TDIBUnit* unit, int x, int y) const {
  if (!compose::Usable(unit) || x < 0 || y < 0 || x >= unit->Width || y >= unit->Height)
    return nullptr;
  return compose::At(*unit, x, y);
}
