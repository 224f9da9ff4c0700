// The glyph blends of the text drawing: cached cells through the multiply table (with the
// edge ring painted solid in edge mode), raw grey glyphs through the gamma table, and
// one-bit glyphs painted two pixels wide.
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "graphics/text/glyph_ink.h"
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
      glyph_ink::PutCellLevel(box.MulTable, px, bpp, src[c], ink, edge, edged);
    }
  }
  return p.x0;
}

// The grey and one-bit glyphs of captions: the box's top stands the glyph's advance above
// its origin row, as y is the caption's top and a full-width glyph's advance is its cell's
// height. draw_row gets each placed row's bits and first pixel; the answer is the placed x,
// or -1 when the box's corner lies outside dst.
template <class DrawRow>
int DrawCaptionGlyph(const TDIBBox& box, const platform::GlyphMetrics& gm, TDIBUnit* dst, int x,
                     int y, int stride, DrawRow draw_row) {
  Placement p;
  if (!Place(dst, x + gm.origin_x, y + gm.advance_x - gm.origin_y, gm.box_width, gm.box_height,
             stride, box.GlyphBits.size(), p))
    return -1;
  if (!text_target::TakesText(*dst)) return p.x0;
  for (int r = 0; r < p.rows; ++r)
    draw_row(box.GlyphBits.data() + static_cast<std::size_t>(r) * stride,
             text_target::PixelAddress(*dst, p.x0, p.y0 + r), p);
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

int TDIBBox::BlendGrayGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y) {
  if (!gm) return -1;
  const RgbQuad& ink = Palette[static_cast<std::size_t>(text_target::PaletteSlot(TextColour))];
  const auto blend_row = [&](const uint8_t* src, uint8_t* px, const Placement& p) {
    const int bpp = dst->BytesPerPixel;
    for (int c = 0; c < p.cols; ++c, px += bpp) {
      const uint8_t level = src[c];
      if (level <= 1) continue;
      const uint8_t a = GammaTable[std::min<std::size_t>(level, 64)];
      glyph_ink::Blend(MulTable, px, ink, a);
      if (bpp == 4) px[3] = a;
    }
  };
  return DrawCaptionGlyph(*this, *gm, dst, x, y, CellStride(gm->box_width), blend_row);
}

int TDIBBox::PaintMonoGlyph(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y) {
  if (!gm) return -1;
  const RgbQuad& ink = Palette[static_cast<std::size_t>(text_target::PaletteSlot(TextColour))];
  const auto paint_row = [&](const uint8_t* src, uint8_t* row, const Placement& p) {
    const int bpp = dst->BytesPerPixel;
    for (int c = 0; c < p.cols; ++c) {
      if ((src[c / 8] & (0x80 >> (c % 8))) == 0) continue;
      uint8_t* px = row + static_cast<std::size_t>(c) * bpp;
      glyph_ink::Paint(px, ink);
      if (p.x0 + c + 1 < dst->Width) glyph_ink::Paint(px + bpp, ink);  // strokes two pixels wide
    }
  };
  const int stride = (std::max(gm->box_width, 0) + 31) / 32 * 4;
  return DrawCaptionGlyph(*this, *gm, dst, x, y, stride, paint_row);
}
