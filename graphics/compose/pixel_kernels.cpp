// The row kernels: contiguous 24-bit runs go to the byte-stream kernels, everything else
// (4-byte pixels, the steps of other layouts) through the per-pixel loops here.
#include "graphics/compose/pixel_kernels.h"

#include <algorithm>
#include <cstring>

#include "graphics/compose/pixel_stream_kernels.h"

namespace {

constexpr int kPixel24 = 3;

// Widens before multiplying. A negative count would turn into a huge size, so callers return on
// count <= 0 first.
std::size_t Bytes24(int count) {
  return static_cast<std::size_t>(count) * kPixel24;
}

// Weights a and 255 - a, each product scaled on its own before the sum. The per-pixel loops share
// this formula, except the one in BlendRowMmx.
uint8_t TableBlend(int a, uint8_t s, uint8_t b) {
  return static_cast<uint8_t>(MulDiv255(a, s) + MulDiv255(255 - a, b));
}

// Divides by 256 with each product cut down separately, so the ends are not exact: a 255 with s
// 255 gives 254, and a 0 with b 200 gives 199. The sum cannot exceed 254, so it fits the byte.
uint8_t PackedBlend(int a, uint8_t s, uint8_t b) {
  return static_cast<uint8_t>(((a * s) >> 8) + (((255 - a) * b) >> 8));
}

}  // namespace

void CopyRowBytes(uint8_t* dst, const uint8_t* src, int byte_count) {
  if (byte_count > 0) std::memmove(dst, src, static_cast<std::size_t>(byte_count));
}

// Equal depths move whole pixels, fourth byte included; CopyRowColour is the variant that keeps
// the destination's fourth byte. Depths other than 3 and 4 copy nothing.
void CopyRowConvert(uint8_t* dst, const uint8_t* src, int count, int dst_bpp, int src_bpp) {
  if (count <= 0) return;
  if (dst_bpp == src_bpp && (dst_bpp == 3 || dst_bpp == 4)) {
    std::memmove(dst, src, static_cast<std::size_t>(count) * static_cast<std::size_t>(dst_bpp));
    return;
  }
  if ((dst_bpp != 3 && dst_bpp != 4) || (src_bpp != 3 && src_bpp != 4)) return;
  for (int i = 0; i < count; ++i, dst += dst_bpp, src += src_bpp) std::memcpy(dst, src, 3);
}

// The three steps choose the path: all 3 is a contiguous run, all 6 is every second 24-bit pixel
// as in a dithered blend, and any other mix takes the loop.
void BlendRowLut(int alpha, const uint8_t* src, uint8_t* dst, const uint8_t* bg, int src_step,
                 int dst_step, int bg_step, int count) {
  if (count <= 0) return;
  alpha = std::clamp(alpha, 0, 255);
  const auto& k = pixel_stream::Active();
  if (src_step == kPixel24 && dst_step == kPixel24 && bg_step == kPixel24)
    return k.blend_table(dst, src, bg, Bytes24(count), alpha);
  // The length runs from the first drawn pixel to the end of the last, without the gap after it: 4
  // pixels start at 0, 6, 12 and 18 and end at 21, which is 2 * 12 - 3.
  if (src_step == 2 * kPixel24 && dst_step == 2 * kPixel24 && bg_step == 2 * kPixel24)
    return k.blend_table_alternate(dst, src, bg, 2 * Bytes24(count) - kPixel24, alpha);
  for (int i = 0; i < count; ++i, src += src_step, dst += dst_step, bg += bg_step)
    for (int c = 0; c < 3; ++c) dst[c] = TableBlend(alpha, src[c], bg[c]);
}

// Chooses its path as BlendRowLut does but blends with PackedBlend's arithmetic. Here alpha stands
// just before count, not first; all are ints, so a swapped call still compiles.
void BlendRowMmx(const uint8_t* src, uint8_t* dst, const uint8_t* bg, int src_step, int dst_step,
                 int bg_step, int alpha, int count) {
  if (count <= 0) return;
  alpha = std::clamp(alpha, 0, 255);
  const auto& k = pixel_stream::Active();
  if (src_step == kPixel24 && dst_step == kPixel24 && bg_step == kPixel24)
    return k.blend_packed(dst, src, bg, Bytes24(count), alpha);
  if (src_step == 2 * kPixel24 && dst_step == 2 * kPixel24 && bg_step == 2 * kPixel24)
    return k.blend_packed_alternate(dst, src, bg, 2 * Bytes24(count) - kPixel24, alpha);
  for (int i = 0; i < count; ++i, src += src_step, dst += dst_step, bg += bg_step)
    for (int c = 0; c < 3; ++c) dst[c] = PackedBlend(alpha, src[c], bg[c]);
}

void BlendRowCoverage(int alpha, const uint8_t* src, uint8_t* dst, const uint8_t* bg, int src_step,
                      int dst_step, int bg_step, int count) {
  alpha = std::clamp(alpha, 0, 255);
  for (int i = 0; i < count; ++i, src += src_step, dst += dst_step, bg += bg_step) {
    const int c = src[3];
    // Coverage only decides whether a pixel is drawn; the blend weight is alpha alone. Undrawn
    // pixels still receive the backdrop, since dst may be another unit.
    if (c == 0 || MulDiv255(alpha, c) == 0)
      std::memmove(dst, bg, 3);
    else
      for (int k = 0; k < 3; ++k) dst[k] = TableBlend(alpha, src[k], bg[k]);
  }
}

// Blends onto dst itself, so a pixel with alpha 0 can be skipped. The source colours are
// multiplied by their alpha here and so must not be premultiplied.
void AlphaBlendRow(uint8_t* dst, const uint8_t* src, int count, int dst_extra) {
  if (count <= 0) return;
  if (dst_extra == 0)
    return pixel_stream::Active().alpha_over(dst, src, dst, static_cast<std::size_t>(count));
  const int dst_step = 3 + dst_extra;
  for (int i = 0; i < count; ++i, dst += dst_step, src += 4) {
    const int a = src[3];
    if (a == 0) continue;
    for (int c = 0; c < 3; ++c) dst[c] = TableBlend(a, src[c], dst[c]);
  }
}

void AlphaOverRow(uint8_t* dst, const uint8_t* bg, const uint8_t* src, int count, int dst_bpp,
                  int bg_bpp) {
  if (count <= 0) return;
  if (dst_bpp == kPixel24 && bg_bpp == kPixel24)
    return pixel_stream::Active().alpha_over(dst, src, bg, static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i, dst += dst_bpp, bg += bg_bpp, src += 4) {
    const int a = src[3];
    // Unlike in AlphaBlendRow, a transparent pixel must be written, because dst may not hold the
    // backdrop yet.
    for (int c = 0; c < 3; ++c) dst[c] = a == 0 ? bg[c] : TableBlend(a, src[c], bg[c]);
  }
}

// The shift rounds down, so 255 becomes 127 and 1 becomes 0. A fourth destination byte is left
// alone.
void HalveRow(uint8_t* dst, const uint8_t* src, int count, int dst_bpp, int src_bpp) {
  if (count <= 0) return;
  if (dst_bpp == kPixel24 && src_bpp == kPixel24) {
    const std::size_t n = Bytes24(count);
    for (std::size_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(src[i] >> 1);
    return;
  }
  for (int i = 0; i < count; ++i, dst += dst_bpp, src += src_bpp)
    for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(src[c] >> 1);
}

void RuleWipeRow(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* rule, int count,
                 int dst_bpp, int a_bpp, int b_bpp, int level, bool reverse) {
  if (count <= 0) return;
  if (dst_bpp == kPixel24 && a_bpp == kPixel24 && b_bpp == kPixel24)
    return pixel_stream::Active().rule_wipe(dst, a, b, rule, static_cast<std::size_t>(count), level,
                                            reverse);
  for (int i = 0; i < count; ++i, dst += dst_bpp, a += a_bpp, b += b_bpp) {
    // Both comparisons are strict, so a rule byte equal to level takes b in either direction.
    // Forward, level 0 gives all b and 256 all a; reversed, 255 gives all b and -1 all a.
    const bool take_a = reverse ? rule[i] > level : rule[i] < level;
    std::memmove(dst, take_a ? a : b, 3);
  }
}

void RuleBlendRow(uint8_t* dst, const uint8_t* a, const uint8_t* b, const uint8_t* rule, int count,
                  int dst_bpp, int a_bpp, int b_bpp, int level) {
  if (count <= 0) return;
  if (dst_bpp == kPixel24 && a_bpp == kPixel24 && b_bpp == kPixel24)
    return pixel_stream::Active().rule_blend(dst, a, b, rule, static_cast<std::size_t>(count),
                                             level);
  for (int i = 0; i < count; ++i, dst += dst_bpp, a += a_bpp, b += b_bpp) {
    // The weight of a: rule 100 with level -60 gives 40. Level -255 brings every weight to 0 and
    // 255 brings every weight to 255.
    const int t = std::clamp(rule[i] + level, 0, 255);
    for (int c = 0; c < 3; ++c) dst[c] = TableBlend(t, a[c], b[c]);
  }
}

void NegateRow(uint8_t* row, int count, int bpp) {
  if (count <= 0) return;
  if (bpp == kPixel24) {
    const std::size_t n = Bytes24(count);
    // Inverting a byte equals 255 minus it, 200 becoming 55, so both paths agree; the loop below
    // exists to step over the fourth byte.
    for (std::size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    return;
  }
  for (int i = 0; i < count; ++i, row += bpp)
    for (int c = 0; c < 3; ++c) row[c] = static_cast<uint8_t>(255 - row[c]);
}

// Two 4-byte rows also go through the loop, which is what preserves the destination's fourth byte.
// The depths are used purely as steps and are not checked.
void CopyRowColour(uint8_t* dst, const uint8_t* src, int count, int dst_bpp, int src_bpp) {
  if (count <= 0) return;
  if (dst_bpp == kPixel24 && src_bpp == kPixel24) return CopyRowBytes(dst, src, 3 * count);
  for (int i = 0; i < count; ++i, dst += dst_bpp, src += src_bpp) std::memmove(dst, src, 3);
}
