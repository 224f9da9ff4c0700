// Where a glyph box lands in a surface: the clipping every glyph blend shares.
#pragma once

#include <algorithm>
#include <cstddef>

#include "graphics/image/dibunit.h"
#include "graphics/text/text_target.h"

namespace glyph_place {

// A glyph box placed in dst: its top-left pixel and how much of it lies inside.
struct Placement {
  int x0 = 0;
  int y0 = 0;
  int cols = 0;
  int rows = 0;
};

// False when the box's top-left corner lies outside dst; else the box is cut at dst's right
// and bottom, and to the rows that the bitmap holds.
inline bool Place(const TDIBUnit* dst, int x0, int y0, int width, int height, int stride,
                  std::size_t bitmap_bytes, Placement& p) {
  if (!text_target::Contains(dst, x0, y0)) return false;
  p.x0 = x0;
  p.y0 = y0;
  p.cols = std::clamp(width, 0, dst->Width - x0);
  p.rows = std::clamp(height, 0, dst->Height - y0);
  if (stride > 0)
    p.rows = std::min<std::size_t>(static_cast<std::size_t>(p.rows),
                                   bitmap_bytes / static_cast<std::size_t>(stride));
  else
    p.rows = 0;
  return true;
}

// Row bytes of a cached grey cell.
inline int CellStride(int width) {
  return (std::max(width, 0) + 3) & ~3;
}

}  // namespace glyph_place
