#include "scenario/transitions/scaled_blit.h"

#include <algorithm>
#include <cstring>

#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"

namespace transitions {
namespace {

bool ColourUnit(const TDIBUnit& unit) {
  return unit.Pixels && unit.Width > 0 && unit.Height > 0 &&
         (unit.BytesPerPixel == 3 || unit.BytesPerPixel == 4);
}

uint8_t* Row(const TDIBUnit& unit, int64_t y) {
  return unit.Pixels + static_cast<std::ptrdiff_t>(unit.Height - 1 - y) * unit.Stride;
}

// True when a 4-byte read at the start of the unit's last pixel stays in its block.
bool HasSlack(const TDIBUnit& unit) {
  const uint8_t* end = unit.Memory.data() + unit.Memory.size();
  return !unit.Memory.empty() && unit.Pixels >= unit.Memory.data() &&
         unit.Pixels + unit.PixelBytes() + 1 <= end;
}

// dst[i] := the pixel at src + columns[i], count pixels of bpp bytes. A 3-byte pixel is
// moved as four bytes where the source has slack; the extra byte is overwritten by the next
// pixel, and the last pixel is moved as three.
void Gather(uint8_t* dst, const uint8_t* src, const int32_t* columns, int count, int bpp,
            bool wide) {
  if (bpp == 4) {
    for (int i = 0; i < count; ++i) std::memcpy(dst + 4 * i, src + columns[i], 4);
    return;
  }
  int i = 0;
  if (wide)
    for (; i + 1 < count; ++i) std::memcpy(dst + 3 * i, src + columns[i], 4);
  for (; i < count; ++i) std::memcpy(dst + 3 * i, src + columns[i], 3);
}

}  // namespace

bool ScaledCovers(const TDIBUnit& dst, const TDIBUnit& src, int x, int y, int sw, int sh) {
  return !src.HasAlpha && ColourUnit(src) && x <= 0 && y <= 0 && int64_t{x} + sw >= dst.Width &&
         int64_t{y} + sh >= dst.Height;
}

void BlitScaled(TDIBBox& box, TDIBUnit* dst, const TDIBUnit& src, int x, int y, int sw, int sh,
                ScaleScratch scratch) {
  if (!dst) dst = box.BackBuffer.get();
  if (!dst || dst == &src || !ColourUnit(*dst) || !ColourUnit(src) || sw <= 0 || sh <= 0) return;
  const bool alpha = src.HasAlpha;
  if (alpha && src.BytesPerPixel != 4) return;  // Blit draws nothing for it either
  // The part of the scaled picture that lands in dst.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + sw, dst->Width);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + sh, dst->Height);
  if (right <= left || bottom <= top) return;
  const int count = static_cast<int>(right - left);
  if (dst == box.BackBuffer.get())
    dst->AddDirtyBounds({static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                         static_cast<int>(bottom)});

  const int sbpp = src.BytesPerPixel, dbpp = dst->BytesPerPixel;
  auto& columns = scratch.columns;
  if (columns.size() < static_cast<std::size_t>(count))
    columns.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int64_t k = left - x + i;
    columns[static_cast<std::size_t>(i)] = static_cast<int32_t>(k * src.Width / sw * sbpp);
  }
  auto& row = scratch.row;
  const std::size_t row_bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(sbpp);
  // Slack for the kernels' wide reads past a row's last pixel.
  if (row.size() < row_bytes + 32) row.resize(row_bytes + 32);

  const bool wide = HasSlack(src);
  // Straight into dst where a gathered row is what a copy would write: same depth, or a
  // 3-byte destination whose fourth source byte is dropped anyway.
  const bool direct = !alpha && sbpp == dbpp;
  const uint8_t* last_source = nullptr;
  const uint8_t* last_dest = nullptr;
  for (int64_t yy = top; yy < bottom; ++yy) {
    const int64_t j = yy - y;
    const int64_t sy = std::min<int64_t>((j + 1) * src.Height / sh, src.Height - 1);
    const uint8_t* source = Row(src, sy);
    uint8_t* d = Row(*dst, yy) + left * dbpp;
    if (direct) {
      if (source == last_source)
        std::memcpy(d, last_dest, static_cast<std::size_t>(count) * static_cast<std::size_t>(dbpp));
      else
        Gather(d, source, columns.data(), count, sbpp, wide);
      last_dest = d;
    } else {
      if (source != last_source) Gather(row.data(), source, columns.data(), count, sbpp, wide);
      if (alpha)
        AlphaBlendRow(d, row.data(), count, dbpp - 3);
      else
        CopyRowConvert(d, row.data(), count, dbpp, sbpp);
    }
    last_source = source;
  }
}

}  // namespace transitions
