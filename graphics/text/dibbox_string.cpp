// Captions drawn straight from the layout's font: no cache, markup, shadow or edge.
#include <algorithm>
#include <cstring>

#include "graphics/engine/dibbox.h"
#include "graphics/text/sjis_text.h"
#include "graphics/text/text_target.h"
#include "graphics/text/txtlayout.h"

namespace {

// Copies a rendered glyph into the engine's glyph buffer, keeping the rows that fit.
platform::GlyphMetrics ToGlyphBuffer(const platform::GlyphBitmap& glyph,
                                     std::vector<uint8_t>& buffer) {
  platform::GlyphMetrics m = glyph.metrics;
  const std::size_t stride = static_cast<std::size_t>(std::max(glyph.stride, 0));
  const std::size_t rows =
      stride == 0
          ? 0
          : std::min(static_cast<std::size_t>(std::max(m.box_height, 0)), buffer.size() / stride);
  // A blank glyph (a space) has no pixels: its null address must not reach memcpy.
  const std::size_t bytes = std::min(rows * stride, glyph.pixels.size());
  if (bytes > 0) std::memcpy(buffer.data(), glyph.pixels.data(), bytes);
  m.box_height = static_cast<int>(rows);
  return m;
}

}  // namespace

void TDIBBox::DrawString(TDIBUnit* dst, tagTXTLAYOUT* layout, std::string_view text) {
  if (!BackBuffer || !layout) return;
  if (!dst) dst = BackBuffer.get();
  platform::Font& font = layout->Font.Realise();
  text = UpToNul(text);
  const int k = layout->Font.CharHeight();
  const int step = layout->CharSpacing + k;
  const int n = static_cast<int>(text.size() / 2);
  int x = layout->X;
  const int y = layout->Y;
  if (layout->Align == 1) x += (layout->Columns - n) * step;
  if (layout->Align == 2) x += (step * layout->Columns - n * step) / 2;
  if (!text_target::Contains(dst, x, y)) return;

  platform::GlyphBitmap glyph;
  for (std::size_t i = 0;;) {
    const SjisChar c = ReadSjisChar(text, i);
    if (c.length == 0) break;
    i += static_cast<std::size_t>(c.length);
    const bool rendered =
        GlyphMode ? font.RenderGrey(c.code, glyph) : font.RenderMono(c.code, glyph);
    if (!rendered) break;
    const platform::GlyphMetrics gm = ToGlyphBuffer(glyph, GlyphBuffer);
    GlyphBits = GlyphBuffer;
    const int placed = GlyphMode ? BlendGrayGlyph(&gm, dst, x, y) : PaintMonoGlyph(&gm, dst, x, y);
    if (placed < 0) break;
    x += gm.advance_x;
  }
}
