// The one-pass glyph blend against the separate blends it replaces (four shadow copies, then
// the glyph, plain or edged): same pixels, same dirty rectangle, same answer. Both of its
// forms are held to them: the vector form and the per-pixel one.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/text/glyph_fused.h"
#include "platform/font_service.h"

namespace {

constexpr int kShadowSlot = 3;
constexpr int kInkSlot = 5;
constexpr int kEdgeSlot = 7;

// The separate blends, as the character drawing made them.
int SeparateBlends(TDIBBox& box, const platform::GlyphMetrics& gm, TDIBUnit* dst, int x, int y,
                   int pitch, bool shadow, bool edged) {
  if (shadow) {
    box.TextColour = kShadowSlot;
    box.BlendGlyph(&gm, dst, x + 1, y, pitch);
    box.BlendGlyph(&gm, dst, x, y + 1, pitch);
    box.BlendGlyph(&gm, dst, x - 1, y, pitch);
    box.BlendGlyph(&gm, dst, x, y - 1, pitch);
  }
  box.TextColour = kInkSlot;
  return edged ? box.BlendGlyphEdged(&gm, dst, x, y, pitch) : box.BlendGlyph(&gm, dst, x, y, pitch);
}

int OnePass(TDIBBox& box, const platform::GlyphMetrics& gm, TDIBUnit* dst, int x, int y, int pitch,
            bool shadow, bool edged) {
  box.TextColour = kInkSlot;
  return box.BlendGlyphShadowed(&gm, dst, x, y, pitch, shadow, kShadowSlot, edged);
}

struct Picture {
  std::vector<uint8_t> pixels;
  TDirtyRect dirty;
};

Picture Snapshot(const TDIBUnit& unit) {
  return {std::vector<uint8_t>(unit.Pixels, unit.Pixels + unit.PixelBytes()), unit.DirtyRect};
}

void Restore(TDIBUnit& unit, const Picture& p) {
  std::memcpy(unit.Pixels, p.pixels.data(), p.pixels.size());
  unit.DirtyRect = p.dirty;
}

// Places along a side of size where a pass's corner or its box crosses an edge, and a few
// inside.
std::vector<int> EdgePlaces(int size, int box) {
  std::vector<int> v;
  for (int i = -3; i <= 3; ++i) v.push_back(i);
  for (int i = size - box - 4; i <= size - box + 2; ++i) v.push_back(i);
  v.push_back(size - box / 2);
  for (int i = size - 4; i <= size + 1; ++i) v.push_back(i);
  return v;
}

class GlyphFusedTest : public testing::Test {
 protected:
  ~GlyphFusedTest() override { glyph_fused::ForcePerPixel(false); }

  void SetColours(RgbQuad shadow, RgbQuad ink, RgbQuad edge) {
    box_.Palette[kShadowSlot] = shadow;
    box_.Palette[kInkSlot] = ink;
    box_.Palette[kEdgeSlot] = edge;
    box_.EdgeColour = kEdgeSlot;
  }

  // Draws the glyph both ways from the same start, the one pass in the vector form (where it
  // applies) and, unless vector_only, in the per-pixel form; false (with a failure naming the
  // case) when anything differs.
  bool Agree(TDIBUnit& dst, const platform::GlyphMetrics& gm, int x, int y, int pitch, bool shadow,
             bool edged, bool vector_only = false) {
    const Picture start = Snapshot(dst);
    const int want = SeparateBlends(box_, gm, &dst, x, y, pitch, shadow, edged);
    const Picture expected = Snapshot(dst);
    for (const bool per_pixel : {false, true}) {
      if (per_pixel && vector_only) break;
      glyph_fused::ForcePerPixel(per_pixel);
      Restore(dst, start);
      const int got = OnePass(box_, gm, &dst, x, y, pitch, shadow, edged);
      const Picture actual = Snapshot(dst);
      const bool same =
          got == want && actual.pixels == expected.pixels &&
          actual.dirty.MinX == expected.dirty.MinX && actual.dirty.MinY == expected.dirty.MinY &&
          actual.dirty.MaxX == expected.dirty.MaxX && actual.dirty.MaxY == expected.dirty.MaxY;
      if (!same) {
        ADD_FAILURE() << "glyph " << gm.box_width << "x" << gm.box_height << " at (" << x << ", "
                      << y << ") on " << dst.Width << "x" << dst.Height << "x"
                      << dst.BytesPerPixel * 8 << ", shadow " << shadow << ", edged " << edged
                      << ", per pixel " << per_pixel << ", answer " << got << " / " << want;
        return false;
      }
    }
    glyph_fused::ForcePerPixel(false);
    return true;
  }

  // A cell of stride x rows random levels, most of them 0 to 2 (the edges of a glyph).
  void RandomCell(int stride, int rows, std::mt19937& rng,
                  std::uniform_int_distribution<int>& level) {
    cell_.assign(static_cast<std::size_t>(stride) * rows, 0);
    for (auto& v : cell_) v = static_cast<uint8_t>(level(rng) < 20 ? level(rng) % 3 : level(rng));
    box_.GlyphBits = cell_;
  }

  void RandomBackdropAndColours(TDIBUnit& dst, std::mt19937& rng,
                                std::uniform_int_distribution<int>& byte) {
    for (std::size_t i = 0; i < dst.PixelBytes(); ++i)
      dst.Pixels[i] = static_cast<uint8_t>(byte(rng));
    SetColours({static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                static_cast<uint8_t>(byte(rng)), 0},
               {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                static_cast<uint8_t>(byte(rng)), 0},
               {static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                static_cast<uint8_t>(byte(rng)), 0});
  }

  // The glyph at every place of EdgePlaces on dst, with and without the shadow and the edge;
  // false at the first place where the two ways differ.
  bool AgreeAcrossTheEdges(TDIBUnit& dst, const platform::GlyphMetrics& gm) {
    for (const int y : EdgePlaces(dst.Height, gm.box_height)) {
      for (const int x : EdgePlaces(dst.Width, gm.box_width)) {
        for (const bool shadow : {false, true}) {
          for (const bool edged : {false, true}) {
            dst.ResetDirtyRect();
            if (!Agree(dst, gm, x, y, 2, shadow, edged)) return false;
          }
        }
      }
    }
    return true;
  }

  TDIBBox box_;
  std::vector<uint8_t> cell_;
};

// Every level (and bytes past the last one) against every colour byte and every backdrop byte
// in each of the three channels, alone and under the shadow and the edge. The per-pixel form
// follows the separate blends' own loop and is held to them on every fifth colour.
TEST_F(GlyphFusedTest, EveryLevelColourAndBackdrop) {
  std::vector<int> levels;
  for (int v = 0; v <= 64; ++v) levels.push_back(v);
  for (int v : {65, 100, 127, 128, 200, 254, 255}) levels.push_back(v);
  platform::GlyphMetrics gm;
  gm.box_width = static_cast<int>(levels.size());
  gm.box_height = 256;
  const int stride = (gm.box_width + 3) & ~3;
  cell_.assign(static_cast<std::size_t>(stride) * gm.box_height, 0);
  // Row r shifts the levels by r, so that neighbours (which the shadow copies bring in) vary.
  for (int r = 0; r < gm.box_height; ++r)
    for (int c = 0; c < gm.box_width; ++c)
      cell_[static_cast<std::size_t>(r) * stride + c] =
          static_cast<uint8_t>(levels[static_cast<std::size_t>(c + r) % levels.size()]);
  box_.GlyphBits = cell_;

  TDIBUnit dst;
  dst.Create(gm.box_width + 4, gm.box_height + 4, 24);
  // Backdrop byte of each channel: every value down a column.
  for (int y = 0; y < dst.Height; ++y) {
    uint8_t* row = dst.RowAt(y);
    for (int x = 0; x < dst.Width; ++x)
      for (int ch = 0; ch < 3; ++ch) row[3 * x + ch] = static_cast<uint8_t>(y + 85 * ch + 7 * x);
  }
  const Picture backdrop = Snapshot(dst);
  for (int colour = 0; colour < 256; ++colour) {
    const auto b = static_cast<uint8_t>(colour);
    SetColours({static_cast<uint8_t>(b * 7 + 3), static_cast<uint8_t>(255 - b),
                static_cast<uint8_t>(b ^ 0x5A), 0},
               {b, static_cast<uint8_t>(b ^ 0xA5), static_cast<uint8_t>(255 - b), 0},
               {static_cast<uint8_t>(b + 1), static_cast<uint8_t>(b * 3), b, 0});
    for (const bool shadow : {false, true}) {
      for (const bool edged : {false, true}) {
        if (shadow != edged && colour % 5 != 0) continue;
        Restore(dst, backdrop);
        if (!Agree(dst, gm, 2, 2, 0, shadow, edged, colour % 5 != 0)) return;
      }
    }
  }
}

// Random glyphs at every place around and across the edges of small 24- and 32-bit surfaces,
// with origins and a pitch that move the box off the pen, and cells shorter than their box.
TEST_F(GlyphFusedTest, EveryPlacementAtTheEdges) {
  std::mt19937 rng(25);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> level(0, 70);
  for (const int bits : {24, 32}) {
    for (const auto& [w, h] : {std::pair{1, 1}, {5, 3}, {13, 17}, {22, 22}, {37, 9}}) {
      platform::GlyphMetrics gm;
      gm.box_width = w;
      gm.box_height = h;
      gm.origin_x = 1;
      gm.origin_y = 3;
      const int stride = (w + 3) & ~3;
      for (const bool short_cell : {false, true}) {
        // A short cell holds fewer rows than the box; the rest are not drawn.
        const int rows = short_cell ? (h + 1) / 2 : h;
        RandomCell(stride, rows, rng, level);
        TDIBUnit dst;
        dst.Create(w + 6, h + 5, bits);
        RandomBackdropAndColours(dst, rng, byte);
        if (!AgreeAcrossTheEdges(dst, gm)) return;
      }
    }
  }
}

// The screen itself: the dirty rectangle grows only on the back buffer, and a glyph in its
// top rows (the end of the pixel block, which is stored bottom row first) stays inside it.
TEST_F(GlyphFusedTest, BackBufferTopRowsAndDirtyRectangle) {
  box_.CreateScreen(40, 12);
  TDIBUnit& screen = *box_.BackBuffer;
  std::mt19937 rng(7);
  for (std::size_t i = 0; i < screen.PixelBytes(); ++i)
    screen.Pixels[i] = static_cast<uint8_t>(rng());
  platform::GlyphMetrics gm;
  gm.box_width = 30;
  gm.box_height = 6;
  cell_.assign(std::size_t{32} * 6, 0);
  for (auto& v : cell_) v = static_cast<uint8_t>(rng() % 66);
  box_.GlyphBits = cell_;
  SetColours({10, 20, 30, 0}, {200, 100, 50, 0}, {1, 2, 3, 0});
  for (int y = -2; y < 8; ++y) {
    for (int x = -2; x < 12; ++x) {
      screen.ResetDirtyRect();
      if (!Agree(screen, gm, x, y, 0, true, x % 2 == 0)) return;
    }
  }
}

}  // namespace
