// Shared pieces of the compositing operations: which units they accept, where a source
// lands in a destination, and addresses of pixels by top-down position.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "graphics/image/dibunit.h"

namespace compose {

// A unit with pixels to read or write.
inline bool Usable(const TDIBUnit* unit) {
  return unit && unit->Pixels && unit->Width > 0 && unit->Height > 0;
}

// A unit of B, G, R pixels (with or without a fourth byte): the only depths the colour
// operations handle.
inline bool Colour(const TDIBUnit* unit) {
  return Usable(unit) && (unit->BytesPerPixel == 3 || unit->BytesPerPixel == 4);
}

// True when the unit holds the area from (0, 0) to (right, bottom), exclusive.
inline bool Covers(const TDIBUnit& unit, int right, int bottom) {
  return unit.Width >= right && unit.Height >= bottom;
}

// Pixel (x, y), y counted from the top; no checks.
inline uint8_t* At(const TDIBUnit& unit, int x, int y) {
  return unit.Pixels + static_cast<std::ptrdiff_t>(unit.Height - 1 - y) * unit.Stride +
         static_cast<std::ptrdiff_t>(x) * unit.BytesPerPixel;
}

// Where a src_w x src_h source placed at (x, y) lands in a dst_w x dst_h destination: the
// source area from (sx, sy) and the destination area from (dx, dy), both w x h.
struct Placement {
  int sx = 0, sy = 0, dx = 0, dy = 0, w = 0, h = 0;
};

inline std::optional<Placement> Place(int dst_w, int dst_h, int src_w, int src_h, int x, int y) {
  if (x >= dst_w || y >= dst_h) return std::nullopt;
  const long right = long{x} + src_w, bottom = long{y} + src_h;
  if (right <= 0 || bottom <= 0) return std::nullopt;
  Placement p;
  p.sx = std::max(0, -x);
  p.sy = std::max(0, -y);
  p.dx = std::max(0, x);
  p.dy = std::max(0, y);
  p.w = static_cast<int>(std::min<long>(right, dst_w) - p.dx);
  p.h = static_cast<int>(std::min<long>(bottom, dst_h) - p.dy);
  if (p.w <= 0 || p.h <= 0) return std::nullopt;
  return p;
}

// Calls row(x, y, sx, sy, w) for every row of the area last clipped for src: (x, y) is the
// row's start in the destination, (sx, sy) in the source, w its width in pixels. Rows go
// from the bottom up, in the order they are stored, which streams through memory upwards.
template <class Row>
void ForEachClippedRow(const TDIBUnit& src, Row&& row) {
  const TRect& c = src.SrcClip;
  for (int r = c.Bottom - c.Top - 1; r >= 0; --r)
    row(src.DestX, src.DestY + r, c.Left, c.Top + r, c.Right - c.Left);
}

}  // namespace compose
