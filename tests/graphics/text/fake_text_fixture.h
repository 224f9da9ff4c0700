// Text tests on the fake glyph source: glyphs drawn as little pictures, and cells read back
// the same way.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/fake_fonts.h"
#include "platform/font_service.h"

namespace texttest {

// A glyph from rows of '#' (level 64), '+' (32), '-' (8) and '.' (0), top row first.
inline platform::FakeGlyph Glyph(const std::vector<std::string>& rows, int origin_x, int origin_y,
                                 int advance) {
  platform::FakeGlyph g;
  g.metrics.box_height = static_cast<int>(rows.size());
  g.metrics.box_width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  g.metrics.origin_x = origin_x;
  g.metrics.origin_y = origin_y;
  g.metrics.advance_x = advance;
  for (const std::string& row : rows)
    for (char c : row) g.levels.push_back(c == '#' ? 64 : c == '+' ? 32 : c == '-' ? 8 : 0);
  return g;
}

// A glyph cell (rows of (width + 3) & ~3 bytes) as rows of '.' (0), 'o' (1, the edge ring),
// '#' (63, full coverage) and '?' for any other level.
inline std::vector<std::string> CellPicture(std::span<const uint8_t> cell,
                                            const platform::GlyphMetrics& m) {
  const int stride = (m.box_width + 3) & ~3;
  std::vector<std::string> rows;
  for (int y = 0; y < m.box_height; ++y) {
    std::string row;
    for (int x = 0; x < m.box_width; ++x) {
      const uint8_t v = cell[static_cast<std::size_t>(y) * stride + x];
      row.push_back(v == 0 ? '.' : v == 1 ? 'o' : v == 63 ? '#' : '?');
    }
    rows.push_back(row);
  }
  return rows;
}

// Installs a fake font service for the test's duration.
class FakeFontsTest : public testing::Test {
 protected:
  FakeFontsTest() { platform::SetFontService(&fonts_); }
  ~FakeFontsTest() override { platform::SetFontService(nullptr); }

  std::vector<uint16_t> RenderedCodes() const {
    std::vector<uint16_t> codes;
    for (const auto& call : fonts_.Renders()) codes.push_back(call.code);
    return codes;
  }

  platform::FakeFontService fonts_;
};

}  // namespace texttest
