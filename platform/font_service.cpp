/*
 * Draws Shift-JIS strings by rendering each character to grey levels and blending it into a
 * bottom-up pixel view. It also holds the process-wide font service: an installed one is used
 * while set, otherwise a FreeType one built on first need.
 */
#include "platform/font_service.h"

#include <algorithm>
#include <atomic>

#include "platform/freetype_fonts.h"
#include "platform/text_encoding.h"

namespace platform {
namespace {

// Blends one grey glyph (levels 0..64) with its box's top-left at (left, top) over dst.
void BlendGlyph(const PixelView& dst, int left, int top, const GlyphBitmap& glyph,
                BgrColour colour) {
  const GlyphMetrics& m = glyph.metrics;
  const int x0 = std::max(left, 0), x1 = std::min(left + m.box_width, dst.width);
  const int y0 = std::max(top, 0), y1 = std::min(top + m.box_height, dst.height);
  for (int y = y0; y < y1; ++y) {
    const uint8_t* src = glyph.pixels.data() + static_cast<size_t>(y - top) * glyph.stride;
    // Row 0 of the memory is the bottom of the picture, so y = 0 maps to row height - 1.
    uint8_t* row = dst.bits + static_cast<size_t>(dst.height - 1 - y) * dst.stride;
    for (int x = x0; x < x1; ++x) {
      const int a = src[x - left];
      if (a == 0) continue;
      uint8_t* p = row + static_cast<size_t>(x) * dst.bytes_per_pixel;
      // Adding 32 rounds to nearest: level 32 of colour 255 over 0 gives 8192 / 64 = 128, and
      // level 64 gives the colour exactly. A fourth byte is left alone.
      p[0] = static_cast<uint8_t>((a * colour.b + (64 - a) * p[0] + 32) / 64);
      p[1] = static_cast<uint8_t>((a * colour.g + (64 - a) * p[1] + 32) / 64);
      p[2] = static_cast<uint8_t>((a * colour.r + (64 - a) * p[2] + 32) / 64);
    }
  }
}

bool Drawable(const PixelView& v) {
  return v.bits != nullptr && v.width > 0 && v.height > 0 &&
         (v.bytes_per_pixel == 3 || v.bytes_per_pixel == 4) &&
         v.stride >= v.width * v.bytes_per_pixel;
}

std::atomic<FontService*> g_service{nullptr};

}  // namespace

int Font::DrawText(const PixelView& dst, int x, int y, std::string_view sjis, BgrColour colour) {
  // A target that cannot be drawn on still has its glyphs rendered and their advances summed, so
  // the call then just measures the text.
  const bool drawable = Drawable(dst);
  const int baseline = y + Metrics().ascent;
  for (size_t i = 0; i < sjis.size() && sjis[i] != '\0';) {
    const auto lead = static_cast<unsigned char>(sjis[i]);
    uint16_t code = lead;
    if (IsSjisLead(lead)) {
      if (i + 1 >= sjis.size() || sjis[i + 1] == '\0') break;
      code = static_cast<uint16_t>(lead << 8 | static_cast<unsigned char>(sjis[i + 1]));
      i += 2;
    } else {
      i += 1;
    }
    // A character that fails to render is skipped and does not move the pen.
    if (!RenderGrey(code, scratch_)) continue;
    const GlyphMetrics& m = scratch_.metrics;
    if (drawable) BlendGlyph(dst, x + m.origin_x, baseline - m.origin_y, scratch_, colour);
    x += m.advance_x;
  }
  return x;
}

FontService& Fonts() {
  FontService* s = g_service.load();
  if (s != nullptr) return *s;
  static FreeTypeFontService real;
  return real;
}

void SetFontService(FontService* service) {
  g_service.store(service);
}

}  // namespace platform
