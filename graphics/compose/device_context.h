// The drawing services a surface's device context gave the engine: a scaled copy between
// units (nearest neighbour, or a halftone average for shrinking) and the outline of a
// rounded rectangle drawn with a pen. They work on any unit of 3 or 4 bytes a pixel, write
// only the colour bytes, and drop what falls outside either unit.
#pragma once

#include "graphics/engine/dibbox.h"
#include "graphics/image/dibunit.h"
#include "graphics/image/geometry.h"

namespace dc {

enum class StretchMode {
  Nearest,   // each destination pixel copies one source pixel
  Halftone,  // each destination pixel averages the source pixels it covers (shrinking)
};

// Copies the sw x sh area of src whose lower-left corner is (sx, sy), y counted upwards
// from the picture's bottom row as in a bottom-up bitmap, onto the dw x dh area of dst at
// (dx, dy) (top-down), scaled. Rows are matched from the bottom of both areas: destination
// row k from the bottom takes source row k x sh / dh from the bottom (Nearest), columns
// likewise from the left. Areas of no size, and src being dst, draw nothing.
void StretchCopy(TDIBUnit& dst, int dx, int dy, int dw, int dh, const TDIBUnit& src, int sx, int sy,
                 int sw, int sh, StretchMode mode);

// Pen styles that matter here: the null pen draws nothing; every other style draws solid.
inline constexpr int kPenNull = 5;

// The outline of the rectangle (left, top inclusive; right, bottom exclusive) with corners
// rounded by ellipses of ellipse_w x ellipse_h, the pen's width centred on the outline's
// pixels, in the pen's colour (red in the low byte).
void RoundRectOutline(TDIBUnit& dst, const TRect& box, int ellipse_w, int ellipse_h,
                      const TPenStyle& pen);

}  // namespace dc
