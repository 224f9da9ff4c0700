// Fonts and glyphs for the text drawing: a font is asked for by face name, character height
// and weight; it hands out the metrics of its text cell, grey and monochrome glyph bitmaps of
// single Shift-JIS characters, and a plain text output into surface pixels.
//
// The real service sits on FreeType and fontconfig (freetype_fonts.h); tests use the fake
// (fake_fonts.h), whose glyphs have fixed shapes and metrics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FontRequest {
  std::string face;     // the game's face name, Shift-JIS ("ＭＳ ゴシック", ...)
  int char_height = 0;  // K: character height in pixels; values below 1 count as 1
  int weight = 400;     // 100..900, 400 regular, 700 bold
};

// The text cell of a font. height is always the requested character height K, and
// ascent + descent == height: the baseline lies ascent pixels below the cell's top.
struct TextMetrics {
  int height = 0;
  int ascent = 0;
  int descent = 0;
  int average_width = 0;  // average width of a character, in pixels
  int max_width = 0;      // widest advance of any character, in pixels
};

// Placement of a glyph bitmap relative to the pen: the pen stands on the baseline at the left
// edge of the character's cell.
struct GlyphMetrics {
  int box_width = 0;   // black box: columns of the bitmap
  int box_height = 0;  // black box: rows of the bitmap
  int origin_x = 0;    // left edge of the box, right of the pen (may be negative)
  int origin_y = 0;    // top edge of the box, above the baseline (up is positive)
  int advance_x = 0;   // pen step to the next character's cell
  int advance_y = 0;   // always 0: text runs horizontally

  bool operator==(const GlyphMetrics&) const = default;
};

// A rendered glyph. Rows run top-down, each `stride` bytes, the padding zero.
//   Grey:       one byte a pixel, coverage levels 0..64, stride = (box_width + 3) & ~3.
//   Monochrome: one bit a pixel, most significant bit first, stride = ((box_width + 31) / 32) * 4.
// A blank character (a space) has an empty box and no pixels. The caller may keep one
// GlyphBitmap and render into it again and again: its buffer only grows.
struct GlyphBitmap {
  GlyphMetrics metrics;
  int stride = 0;
  std::vector<uint8_t> pixels;
};

// Surface pixels to draw into: rows bottom-up (row 0 of `bits` is the picture's last line),
// each `stride` bytes, pixels blue, green, red (and a fourth byte at 4 bytes a pixel).
struct PixelView {
  uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  int bytes_per_pixel = 3;  // 3 or 4; other formats are not drawn into
};

struct BgrColour {
  uint8_t b = 0, g = 0, r = 0;
};

// One font of a given face, size and weight.
//
// Character codes are Shift-JIS characters as 16-bit numbers: a double-byte character is
// lead x 256 + trail (0x82A0 for the bytes 0x82 0xA0), a single-byte one its byte. They are
// read through code page 932 (so the Windows extensions such as ① are known).
class Font {
 public:
  virtual ~Font() = default;

  virtual TextMetrics Metrics() const = 0;

  // Renders code as grey levels 0..64 into out. False when the code is no character of code
  // page 932 or the font cannot render it; out is then unspecified. A character that the
  // face lacks is drawn as the face's missing-character glyph.
  virtual bool RenderGrey(uint16_t code, GlyphBitmap& out) = 0;

  // The same as one bit a pixel.
  virtual bool RenderMono(uint16_t code, GlyphBitmap& out) = 0;

  // Plain text output for drawing without the glyph cache: draws the Shift-JIS text with the
  // top-left of its first cell at (x, y) (y counted from the top of the picture), each glyph's
  // grey coverage blended over the pixels in colour; the fourth byte of 4-byte pixels is
  // left alone. Pixels outside dst are not touched. The text ends at its end, at a NUL, or at
  // a lead byte without its trail byte; a character that cannot be rendered is skipped.
  // Returns the pen x after the last character.
  int DrawText(const PixelView& dst, int x, int y, std::string_view sjis, BgrColour colour);

 private:
  GlyphBitmap scratch_;
};

class FontService {
 public:
  virtual ~FontService() = default;
  // Never null: a face that cannot be found falls back to another one, and a font without
  // any face at all keeps its metrics but renders nothing.
  virtual std::unique_ptr<Font> OpenFont(const FontRequest& request) = 0;
};

// The service in use: the FreeType service unless a test installed another.
FontService& Fonts();
// Installs service (nullptr restores the FreeType service). The caller keeps it alive.
void SetFontService(FontService* service);

}  // namespace platform
