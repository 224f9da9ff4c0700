// The glyph blends of the text drawing: cached cells through the multiply table (with the
// edge ring painted solid in edge mode), raw grey glyphs through the gamma table, and
// one-bit glyphs painted two pixels wide.
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "graphics/text/glyph_place.h"
#include "graphics/text/text_target.h"
#include "platform/font_service.h"

namespace {

using glyph_place::CellStride;
using glyph_place::Place;
using glyph_place::Placement;

int BlendCell(TDIBBox& box, const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y,
              int pitch, bool edged) {
  if (!gm) return -1;
  const int stride = CellStride(gm->box_width);
  Placement p;
  if (!Place(dst, x + gm->origin_x, y + pitch - gm->origin_y, gm->box_width, gm->box_height, stride,
             box.GlyphBits.size(), p))
    return -1;
  if (dst == box.BackBuffer.get()) dst->AddDirtyRect(p.x0, p.y0, p.cols + 1, p.rows + 1);
  if (!text_target::TakesText(*dst)) return p.x0;
  const int bpp = dst->BytesPerPixel;
  const RgbQuad& ink =
      box.Palette[static_cast<std::size_t>(text_target::PaletteSlot(box.TextColour))];
  const RgbQuad& edge =
      box.Palette[static_cast<std::size_t>(text_target::PaletteSlot(box.EdgeColour))];
  for (int r = 0; r < p.rows; ++r) {
    const uint8_t* src = box.GlyphBits.data() + static_cast<std::size_t>(r) * stride;
    uint8_t* px = text_target::PixelAddress(*dst, p.x0, p.y0 + r);
    for (int c = 0; c < p.cols; ++c, px += bpp) {
      const uint8_t v = src[c];
      if (v == 0) continue;
      if (v == 1) {
        if (!edged) continue;
        px[0] = edge.Blue;
        px[1] = edge.Green;
        px[2] = edge.Red;
      } else {
        const int a = 4 * std::min<int>(v, 63);
        const auto& in = box.MulTable[static_cast<std::size_t>(a)];
        const auto& out = box.MulTable[static_cast<std::size_t>(255 - a)];
        px[0] = static_cast<uint8_t>(in[ink.Blue] + out[px[0]]);
        px[1] = static_cast<uint8_t>(in[ink.Green] + out[px[1]]);
        px[2] = static_cast<uint8_t>(in[ink.Red] + out[px[2]]);
      }
      if (bpp == 4) px[3] = 255;
    }
  }
  return p.x0;
}

}  // namespace

int TDIBBox::BlendGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y, int pitch) {
  return BlendCell(*this, gm, dst, x, y, pitch, false);
}

int TDIBBox::BlendGlyphEdged(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y,
                             int pitch) {
  return BlendCell(*this, gm, dst, x, y, pitch, true);
}

// The box's top stands the glyph's advance above its origin row: y is the caption's top, and
// a full-width glyph's advance is its cell's height.
int TDIBBox::BlendGrayGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y) {
  if (!gm) return -1;
  const int stride = CellStride(gm->box_width);
  Placement p;
  if (!Place(dst, x + gm->origin_x, y + gm->advance_x - gm->origin_y, gm->box_width, gm->box_height,
             stride, GlyphBits.size(), p))
    return -1;
  if (!text_target::TakesText(*dst)) return p.x0;
  const int bpp = dst->BytesPerPixel;
  const RgbQuad& ink = Palette[static_cast<std::size_t>(text_target::PaletteSlot(TextColour))];
  for (int r = 0; r < p.rows; ++r) {
    const uint8_t* src = GlyphBits.data() + static_cast<std::size_t>(r) * stride;
    uint8_t* px = text_target::PixelAddress(*dst, p.x0, p.y0 + r);
    for (int c = 0; c < p.cols; ++c, px += bpp) {
      const uint8_t level = src[c];
      if (level <= 1) continue;
      const uint8_t a = GammaTable[std::min<std::size_t>(level, 64)];
      const auto& in = MulTable[a];
      const auto& out = MulTable[static_cast<std::size_t>(255 - a)];
      px[0] = static_cast<uint8_t>(in[ink.Blue] + out[px[0]]);
      px[1] = static_cast<uint8_t>(in[ink.Green] + out[px[1]]);
      px[2] = static_cast<uint8_t>(in[ink.Red] + out[px[2]]);
      if (bpp == 4) px[3] = a;
    }
  }
  return p.x0;
}

int TDIBBox::PaintMonoGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y) {
  if (!gm) return -1;
  const int stride = (std::max(gm->box_width, 0) + 31) / 32 * 4;
  Placement p;
  if (!Place(dst, x + gm->origin_x, y + gm->advance_x - gm->origin_y, gm->box_width, gm->box_height,
             stride, GlyphBits.size(), p))
    return -1;
  if (!text_target::TakesText(*dst)) return p.x0;
  const int bpp = dst->BytesPerPixel;
  const RgbQuad& ink = Palette[static_cast<std::size_t>(text_target::PaletteSlot(TextColour))];
  auto paint = [&](uint8_t* px) {
    px[0] = ink.Blue;
    px[1] = ink.Green;
    px[2] = ink.Red;
  };
  for (int r = 0; r < p.rows; ++r) {
    const uint8_t* src = GlyphBits.data() + static_cast<std::size_t>(r) * stride;
    uint8_t* row = text_target::PixelAddress(*dst, p.x0, p.y0 + r);
    for (int c = 0; c < p.cols; ++c) {
      if ((src[c / 8] & (0x80 >> (c % 8))) == 0) continue;
      uint8_t* px = row + static_cast<std::size_t>(c) * bpp;
      paint(px);
      if (p.x0 + c + 1 < dst->Width) paint(px + bpp);  // strokes drawn two pixels wide
    }
  }
  return p.x0;
}
