// Nearest-neighbour scaled drawing straight from the source picture, without a scaled copy:
// the zooms draw a layer at up to four times its size every frame.
#pragma once

#include <cstdint>
#include <vector>

class TDIBBox;
class TDIBUnit;

namespace transitions {

// Buffers kept between frames; they grow to the destination's width once.
struct ScaleScratch {
  std::vector<int32_t>& columns;  // byte offset in the source row of each destination column
  std::vector<uint8_t>& row;      // one scaled source row, for the blends
  std::vector<int32_t>& runs;     // runs of columns that take neighbouring source pixels
};

// Draws src scaled to sw x sh at (x, y) on dst (null: the back buffer) exactly as Blit
// draws src.CloneScaled(sw, sh) there: row j of the scaled picture is source row
// min((j + 1) x h / sh, h - 1), column k source column k x w / sw; a picture with coverage
// is blended by it, else copied. The dirty rectangle grows as for a clipped blit.
void BlitScaled(TDIBBox& box, TDIBUnit* dst, const TDIBUnit& src, int x, int y, int sw, int sh,
                ScaleScratch scratch);

// True when src scaled to sw x sh at (x, y) is opaque and covers the whole of dst, so that
// what lay under it need not be drawn.
bool ScaledCovers(const TDIBUnit& dst, const TDIBUnit& src, int x, int y, int sw, int sh);

// The nearest-neighbour stretch of the device-context service (dc::StretchCopy) of the sw x
// sh area of src at (sx, sy), y counted upwards from the bottom row, over the whole of dst,
// with the same pixels: destination row k from the bottom takes source row sy + k x sh /
// dst height from the bottom, column x source column sx + x x sw / dst width.
void StretchOver(TDIBUnit& dst, const TDIBUnit& src, int sx, int sy, int sw, int sh,
                 ScaleScratch scratch);

}  // namespace transitions
