// A character's glyph with its shadow in one pass: which of the separate blends reach each
// pixel, the per-pixel form that follows them exactly, and the hand-over to the vector form.
#include <algorithm>
#include <atomic>
#include <climits>

#include "graphics/engine/dibbox.h"
#include "graphics/text/glyph_fused.h"
#include "graphics/text/glyph_ink.h"
#include "graphics/text/glyph_place.h"
#include "platform/font_service.h"

namespace glyph_fused {
namespace {
// When set, BlendGlyphShadowed takes BlendPerPixel even where a vector kernel exists, which lets
// the two forms be compared. It is atomic, so one thread may switch it while another draws.
std::atomic<bool> g_per_pixel{false};
}  // namespace

void ForcePerPixel(bool on) {
  g_per_pixel = on;
}

bool PerPixelForced() {
  return g_per_pixel;
}

}  // namespace glyph_fused

namespace {

using glyph_place::Placement;

// The separate blends in their order: four shadow copies, then the glyph.
constexpr int kShadowOffsets[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};

// One blend of the glyph's cells: its shift from the glyph's own position, where it landed and its
// colour. The colour points into the box's Palette, so a pass is good only during the call that
// filled it.
struct PlacedPass {
  int dx = 0;
  int dy = 0;
  Placement at;
  const RgbQuad* colour = nullptr;
  bool edged = false;
};

// The union of the placed boxes, walked pixel by pixel; each pixel goes through the passes
// that reach it with BlendCell's own arithmetic.
void BlendPerPixel(const TDIBBox& box, TDIBUnit& dst, const PlacedPass* passes, int count,
                   const uint8_t* bits, int stride, const RgbQuad& edge) {
  // If no pass covers a pixel, top stays above bottom and the outer loop never runs, so left is
  // not used as a coordinate.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  for (int k = 0; k < count; ++k) {
    const Placement& p = passes[k].at;
    // An empty placement must not widen the union.
    if (p.cols <= 0 || p.rows <= 0) continue;
    left = std::min(left, p.x0);
    top = std::min(top, p.y0);
    right = std::max(right, p.x0 + p.cols);
    bottom = std::max(bottom, p.y0 + p.rows);
  }
  const int bpp = dst.BytesPerPixel;
  for (int y = top; y < bottom; ++y) {
    uint8_t* px = text_target::PixelAddress(dst, left, y);
    for (int x = left; x < right; ++x, px += bpp) {
      // The passes run in array order, each over what the one before left in the pixel, so the
      // glyph, being last, ends on top of its shadow.
      for (int k = 0; k < count; ++k) {
        const PlacedPass& pass = passes[k];
        // Position inside this pass's cell. At x = 10 a pass placed at 11 gives c = -1 and is
        // skipped, while one placed at 9 reads column 1.
        const int c = x - pass.at.x0, r = y - pass.at.y0;
        if (c < 0 || c >= pass.at.cols || r < 0 || r >= pass.at.rows) continue;
        const uint8_t v = bits[static_cast<std::size_t>(r) * static_cast<std::size_t>(stride) +
                               static_cast<std::size_t>(c)];
        glyph_ink::PutCellLevel(box.MulTable, px, bpp, v, *pass.colour, edge, pass.edged);
      }
    }
  }
}

// The vector form takes 24-bit surfaces where every pass lands whole, the ring around the box
// is inside the surface, and its row reads stay inside the pixel block.
bool VectorFits(const TDIBUnit& dst, const Placement& glyph, int width, int height) {
  if (dst.BytesPerPixel != 3 || width <= 0 || height <= 0) return false;
  // The shadow copies reach one pixel beyond the glyph on each side. A glyph 12 wide at x0 = 1
  // thus needs a surface at least 14 wide.
  if (glyph.x0 < 1 || glyph.y0 < 1 || glyph.x0 + width + 1 > dst.Width ||
      glyph.y0 + height + 1 > dst.Height)
    return false;
  const uint8_t* block_end = dst.Pixels + dst.PixelBytes();
  const std::size_t bytes = glyph_fused::VectorRowBytes(width);
  // Both outer rows are tested because which of them lies nearer the end of the block depends on
  // the direction in which the rows are stored.
  for (const int y : {glyph.y0 - 1, glyph.y0 + height}) {
    const uint8_t* row = text_target::PixelAddress(dst, glyph.x0 - 1, y);
    if (static_cast<std::size_t>(block_end - row) < bytes) return false;
  }
  return true;
}

}  // namespace

// Places up to five passes, then blends them together through the vector kernel if it fits and
// pixel by pixel otherwise. The answer is the glyph's own placed x, or -1 if the glyph was not
// placed, even when shadow copies of it were drawn.
int TDIBBox::BlendGlyphShadowed(const platform::GlyphMetrics* gm, TDIBUnit* dst, int x, int y,
                                int pitch, bool shadow, int shadow_colour, bool edged) {
  if (!gm) return -1;
  const int stride = glyph_place::CellStride(gm->box_width);
  const RgbQuad& shade = Palette[static_cast<std::size_t>(text_target::PaletteSlot(shadow_colour))];
  const RgbQuad& ink = Palette[static_cast<std::size_t>(text_target::PaletteSlot(TextColour))];
  const RgbQuad& edge = Palette[static_cast<std::size_t>(text_target::PaletteSlot(EdgeColour))];

  PlacedPass passes[glyph_fused::kMaxPasses];
  int count = 0;
  int placed_glyph = -1;
  const int total = shadow ? 5 : 1;
  for (int k = 0; k < total; ++k) {
    // The glyph is the last pass with or without a shadow, so kShadowOffsets is read only for k
    // from 0 to 3.
    const bool is_glyph = k == total - 1;
    PlacedPass pass;
    pass.dx = is_glyph ? 0 : kShadowOffsets[k][0];
    pass.dy = is_glyph ? 0 : kShadowOffsets[k][1];
    pass.colour = is_glyph ? &ink : &shade;
    // The shadow copies are blended without the edge ring even in edge mode.
    pass.edged = is_glyph && edged;
    // A pass that cannot be placed is left out alone; the others still draw, but count then falls
    // short of total and the vector form is ruled out.
    if (!glyph_place::Place(dst, x + pass.dx + gm->origin_x, y + pass.dy + pitch - gm->origin_y,
                            gm->box_width, gm->box_height, stride, GlyphBits.size(), pass.at))
      continue;
    if (dst == BackBuffer.get())
      dst->AddDirtyRect(pass.at.x0, pass.at.y0, pass.at.cols + 1, pass.at.rows + 1);
    if (is_glyph) placed_glyph = pass.at.x0;
    passes[count++] = pass;
  }
  if (count == 0 || !text_target::TakesText(*dst)) return placed_glyph;

  const glyph_fused::AreaKernel kernel = glyph_fused::Avx2Kernel();
  // With count equal to total, the last entry is sure to be the glyph, which the calls below rely
  // on.
  if (kernel && !glyph_fused::PerPixelForced() && count == total && placed_glyph >= 0 &&
      VectorFits(*dst, passes[count - 1].at, gm->box_width, gm->box_height)) {
    const Placement& at = passes[count - 1].at;
    glyph_fused::Area area;
    area.ring_top_left = text_target::PixelAddress(*dst, at.x0 - 1, at.y0 - 1);
    // Taken as the difference of two addresses, so it follows the direction of the surface's rows.
    area.row_step = text_target::PixelAddress(*dst, at.x0 - 1, at.y0) - area.ring_top_left;
    area.width = gm->box_width;
    area.height = gm->box_height;
    area.bits = GlyphBits.data();
    area.stride = static_cast<std::size_t>(stride);
    area.bit_rows = at.rows;
    for (int k = 0; k < count; ++k) {
      area.passes[k].dx = passes[k].dx;
      area.passes[k].dy = passes[k].dy;
      // Paint is also what writes surface pixels, so the kernel gets the colour's bytes in pixel
      // order.
      glyph_ink::Paint(area.passes[k].colour, *passes[k].colour);
    }
    area.pass_count = count;
    area.edged = edged;
    glyph_ink::Paint(area.edge, edge);
    kernel(area);
    return placed_glyph;
  }
  BlendPerPixel(*this, *dst, passes, count, GlyphBits.data(), stride, edge);
  return placed_glyph;
}
