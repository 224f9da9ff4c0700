#include "scenario/transitions/scaled_blit.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/compose/device_context.h"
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

// Which source pixel each of count destination columns takes, as byte offsets in a source
// row, and how they are moved: pixel by pixel, or (when the columns mostly take neighbouring
// pixels, as when the scale is near 1) as runs of whole bytes.
class ColumnPlan {
 public:
  ColumnPlan(ScaleScratch scratch, int count, int bpp, bool wide)
      : columns_(scratch.columns), runs_(scratch.runs), count_(count), bpp_(bpp), wide_(wide) {
    if (columns_.size() < static_cast<std::size_t>(count))
      columns_.resize(static_cast<std::size_t>(count));
  }
  int32_t& operator[](int i) { return columns_[static_cast<std::size_t>(i)]; }

  // Call once the columns are set.
  void Finish() {
    runs_.clear();
    int runs = 0;
    for (int i = 0; i < count_; ++i)
      if (i == 0 || columns_[i] != columns_[i - 1] + bpp_) ++runs;
    use_runs_ = runs * 4 <= count_;
    if (!use_runs_) return;
    runs_.reserve(static_cast<std::size_t>(runs) * 2);
    for (int i = 0; i < count_; ++i)
      if (i == 0 || columns_[i] != columns_[i - 1] + bpp_)
        runs_.insert(runs_.end(), {i, 1});
      else
        ++runs_.back();
  }

  // dst[i] := the pixel at source + columns[i]. A 3-byte pixel is moved as four bytes where
  // the source has slack; the extra byte is overwritten by the next pixel, and the last
  // pixel is moved as three.
  void Gather(uint8_t* dst, const uint8_t* source) const {
    const int32_t* col = columns_.data();
    if (use_runs_) {
      for (std::size_t r = 0; r < runs_.size(); r += 2) {
        const int first = runs_[r], n = runs_[r + 1];
        std::memcpy(dst + std::ptrdiff_t{first} * bpp_, source + col[first],
                    static_cast<std::size_t>(n) * bpp_);
      }
      return;
    }
    if (bpp_ == 4) {
      for (int i = 0; i < count_; ++i) std::memcpy(dst + std::ptrdiff_t{4} * i, source + col[i], 4);
      return;
    }
    int i = 0;
    if (wide_)
      for (; i + 1 < count_; ++i) std::memcpy(dst + std::ptrdiff_t{3} * i, source + col[i], 4);
    for (; i < count_; ++i) std::memcpy(dst + std::ptrdiff_t{3} * i, source + col[i], 3);
  }

 private:
  std::vector<int32_t>& columns_;
  std::vector<int32_t>& runs_;
  int count_, bpp_;
  bool wide_;
  bool use_runs_ = false;
};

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
  ColumnPlan plan(scratch, count, sbpp, HasSlack(src));
  for (int i = 0; i < count; ++i)
    plan[i] = static_cast<int32_t>((left - x + i) * src.Width / sw * sbpp);
  plan.Finish();
  auto& row = scratch.row;
  // Slack for the kernels' wide reads past a row's last pixel.
  const std::size_t row_bytes = static_cast<std::size_t>(count) * static_cast<std::size_t>(sbpp);
  if (row.size() < row_bytes + 32) row.resize(row_bytes + 32);

  // Straight into dst where a gathered row is what a copy would write: the same depth.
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
        plan.Gather(d, source);
      last_dest = d;
    } else {
      if (source != last_source) plan.Gather(row.data(), source);
      if (alpha)
        AlphaBlendRow(d, row.data(), count, dbpp - 3);
      else
        CopyRowConvert(d, row.data(), count, dbpp, sbpp);
    }
    last_source = source;
  }
}

void StretchOver(TDIBUnit& dst, const TDIBUnit& src, int sx, int sy, int sw, int sh,
                 ScaleScratch scratch) {
  const bool inside = sx >= 0 && sy >= 0 && sw > 0 && sh > 0 && int64_t{sx} + sw <= src.Width &&
                      int64_t{sy} + sh <= src.Height;
  // The service writes only colour bytes: whole rows are moved between 3-byte units alone.
  if (&dst == &src || !ColourUnit(dst) || !ColourUnit(src) || !inside || dst.BytesPerPixel != 3 ||
      src.BytesPerPixel != 3) {
    dc::StretchCopy(dst, 0, 0, dst.Width, dst.Height, src, sx, sy, sw, sh,
                    dc::StretchMode::Nearest);
    return;
  }
  const int bpp = dst.BytesPerPixel, dw = dst.Width, dh = dst.Height;
  ColumnPlan plan(scratch, dw, bpp, HasSlack(src));
  for (int x = 0; x < dw; ++x) plan[x] = static_cast<int32_t>((sx + int64_t{x} * sw / dw) * bpp);
  plan.Finish();
  const std::size_t bytes = static_cast<std::size_t>(dw) * static_cast<std::size_t>(bpp);
  const uint8_t* last_source = nullptr;
  const uint8_t* last_dest = nullptr;
  // Stored rows count from the bottom in both units.
  for (int k = 0; k < dh; ++k) {
    const uint8_t* source = src.Pixels + (sy + int64_t{k} * sh / dh) * src.Stride;
    uint8_t* d = dst.Pixels + static_cast<std::ptrdiff_t>(k) * dst.Stride;
    if (source == last_source)
      std::memcpy(d, last_dest, bytes);
    else
      plan.Gather(d, source);
    last_source = source;
    last_dest = d;
  }
}

}  // namespace transitions
