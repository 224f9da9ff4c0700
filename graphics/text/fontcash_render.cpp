// Rendering one glyph into a cell of the glyph cache: the full-size path, and the small path
// that averages a double-height glyph 2x2.
//
// A cell is sized for a glyph box of the text height; a box that is larger (a tall or wide
// outline, a large origin in the small path) is cut at the cell's right and bottom, so
// that a glyph never writes into its neighbour's cell.
#include <algorithm>
#include <cstring>

#include "graphics/text/fontcash.h"

namespace {

uint8_t Level(const std::array<uint8_t, 65>& map, uint8_t grey) {
  return map[std::min<int>(grey, 64)];
}

}  // namespace

bool TFontCash::RenderGlyph(uint16_t code, platform::GlyphMetrics* out, std::span<uint8_t> cell) {
  std::fill(cell.begin(), cell.end(), uint8_t{0});
  TFont& font = Supersample != 0 && LargeFont ? *LargeFont : Font;
  Metrics = font.Metrics();
  if (!font.Realise().RenderGrey(code, raw_)) {
    *out = {};
    return false;
  }
  if (Supersample != 0)
    RenderHalfSize(raw_, out, cell);
  else
    RenderFullSize(raw_, out, cell);
  return true;
}

// Each grey level goes one pixel right and down into the cell, so that a border of one pixel
// surrounds the box; every empty pixel next to ink (left, right, above or below) becomes the
// edge level 1.
void TFontCash::RenderFullSize(const platform::GlyphBitmap& raw, platform::GlyphMetrics* out,
                               std::span<uint8_t> cell) {
  const platform::GlyphMetrics& m = raw.metrics;
  const int w = std::clamp(m.box_width, 0, BoxWidth);
  const int stride = (w + 5) & ~3;
  const int fit_rows = static_cast<int>(cell.size() / static_cast<std::size_t>(stride)) - 2;
  const int h = std::clamp(std::min(m.box_height, BoxHeight), 0, std::max(fit_rows, 0));
  *out = m;
  out->box_width = w + 2;
  out->box_height = h + 2;
  if (fit_rows < 0) {  // not even the border fits: an empty glyph
    *out = {};
    return;
  }
  auto at = [&](int x, int y) -> uint8_t& {
    return cell[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                static_cast<std::size_t>(x)];
  };
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = raw.pixels.data() + static_cast<std::size_t>(y) * raw.stride;
    for (int x = 0; x < w; ++x) at(x + 1, y + 1) = Level(LevelMap, src[x]);
  }
  for (int y = 1; y <= h; ++y)
    for (int x = 1; x <= w; ++x) {
      if (at(x, y) <= 1) continue;
      for (auto [nx, ny] : {std::pair{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}})
        if (at(nx, ny) == 0) at(nx, ny) = 1;
    }
}

// The glyph was rendered at twice the height. Its rows are first spread to 2h columns from
// the pen (the origin is taken into the placement), then every 2x2 block gives one pixel.
// The edge ring lies only to the right of and below the ink.
void TFontCash::RenderHalfSize(const platform::GlyphBitmap& raw, platform::GlyphMetrics* out,
                               std::span<uint8_t> cell) {
  const platform::GlyphMetrics& m = raw.metrics;
  const int h = BoxWidth;
  const int spread_width = 2 * h;
  const int stride = (h + 5) & ~3;
  const int fit_rows = static_cast<int>(cell.size() / static_cast<std::size_t>(stride)) - 2;
  if (fit_rows < 0) {
    *out = {};
    return;
  }
  const int rows = std::clamp(m.box_height, 0, 2 * std::min(BoxHeight, fit_rows));
  const int out_rows = rows / 2;

  spread_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(spread_width), 0);
  const int start = std::max(m.origin_x, 0);
  const int copy = std::clamp(m.box_width, 0, std::max(spread_width - start, 0));
  for (int y = 0; y < rows && copy > 0; ++y)
    std::memcpy(&spread_[static_cast<std::size_t>(y) * spread_width + start],
                raw.pixels.data() + static_cast<std::size_t>(y) * raw.stride,
                static_cast<std::size_t>(copy));

  auto at = [&](int x, int y) -> uint8_t& {
    return cell[static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) +
                static_cast<std::size_t>(x)];
  };
  for (int r = 1; r <= out_rows; ++r) {
    const uint8_t* a = &spread_[static_cast<std::size_t>(2 * (r - 1)) * spread_width];
    const uint8_t* b = a + spread_width;
    for (int j = 1; j <= h; ++j) {
      const int c = 2 * (j - 1);
      uint8_t v = Level(
          LevelMap, static_cast<uint8_t>(std::min(64, (a[c] + a[c + 1] + b[c] + b[c + 1]) >> 2)));
      if (v == 0 && (at(j - 1, r) > 1 || at(j, r - 1) > 1)) v = 1;
      at(j, r) = v;
    }
  }

  *out = m;
  out->box_width = h + 2;
  out->box_height = out_rows + 2;
  out->origin_x = 0;
  out->origin_y = m.origin_y / 2;
  out->advance_x = m.advance_x / 2;
}
