// The glyph cache on the fake glyph source: the level map, both render paths with their
// borders and edge rings, least-recently-used replacement and slot binding, and the cut of
// glyphs that do not fit their cell.
#include "graphics/text/fontcash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/graphics/text/fake_text_fixture.h"

namespace {

using texttest::CellPicture;
using texttest::Glyph;

constexpr uint16_t kA = 0x41, kB = 0x42, kC = 0x43, kD = 0x44;
constexpr uint16_t kHiraA = 0x82A0;

class FontCashTest : public texttest::FakeFontsTest {
 protected:
  // A cache of the given character height and capacity.
  TFontCash& Cache(int k, int capacity = 8) {
    TFont font;
    font.Name = "face";
    font.Height = -k;
    cache_.SetFont(font);
    cache_.SetCapacity(capacity);
    fonts_.ClearLog();
    return cache_;
  }
  std::vector<std::string> Picture(uint16_t code, platform::GlyphMetrics* m = nullptr) {
    platform::GlyphMetrics gm;
    std::span<const uint8_t> cell = cache_.GetGlyph(code, &gm);
    if (m) *m = gm;
    return CellPicture(cell, gm);
  }
  // True when every byte of the pool outside the cell of node i is zero.
  bool OnlyCellWritten(int node) const {
    const std::size_t begin = static_cast<std::size_t>(node) * cache_.CellBytes();
    for (std::size_t i = 0; i < cache_.CellPool.size(); ++i)
      if ((i < begin || i >= begin + cache_.CellBytes()) && cache_.CellPool[i] != 0) return false;
    return true;
  }
  TFontCash cache_;
};

TEST_F(FontCashTest, LevelMap) {
  for (auto [grey, level] : {std::pair{0, 0},
                             {1, 5},
                             {2, 8},
                             {4, 12},
                             {8, 18},
                             {16, 28},
                             {32, 42},
                             {48, 54},
                             {63, 63},
                             {64, 63}})
    EXPECT_EQ(cache_.LevelMap[grey], level) << grey;
  for (int i = 1; i <= 64; ++i) EXPECT_GE(cache_.LevelMap[i], 5) << i;  // never 2..4
}

TEST_F(FontCashTest, FullSizeCellHasABorderAndAnEdgeRingWithoutDiagonals) {
  Cache(24);
  fonts_.SetGlyph(kHiraA, Glyph({"#.#", "###"}, 3, 15, 24));
  platform::GlyphMetrics m;
  EXPECT_EQ(Picture(kHiraA, &m), (std::vector<std::string>{
                                     ".o.o.",
                                     "o#o#o",
                                     "o###o",
                                     ".ooo.",
                                 }));
  // The box grows by the border; origin and advance stay.
  EXPECT_EQ(m, (platform::GlyphMetrics{5, 4, 3, 15, 24, 0}));
  EXPECT_EQ(cache_.Supersample, 0);
  EXPECT_EQ(fonts_.Renders(),
            (std::vector<platform::FakeFontService::RenderCall>{{kHiraA, 24, false}}));

  fonts_.SetGlyph(kA, Glyph({"##", "##"}, 0, 2, 12));
  EXPECT_EQ(Picture(kA), (std::vector<std::string>{".oo.", "o##o", "o##o", ".oo."}));
}

TEST_F(FontCashTest, SmallFontsAreRenderedTwiceAsLargeAndHalved) {
  Cache(20);
  ASSERT_EQ(cache_.Supersample, 2);
  // Rendered at 40 pixels: a 4 x 4 block two columns right of the pen, then two empty rows.
  fonts_.SetGlyph(kHiraA, Glyph({"####", "####", "####", "####", "....", "...."}, 2, 31, 40));
  platform::GlyphMetrics m;
  const std::vector<std::string> cell = Picture(kHiraA, &m);
  const std::string blank(22, '.');
  EXPECT_EQ(cell, (std::vector<std::string>{
                      blank,
                      "..##o" + std::string(17, '.'),
                      "..##o" + std::string(17, '.'),
                      "..oo" + std::string(18, '.'),
                      blank,
                  }));
  // The box spans the whole cell width from the pen; origin y and advance are halved.
  EXPECT_EQ(m, (platform::GlyphMetrics{22, 5, 0, 15, 20, 0}));
  EXPECT_EQ(fonts_.Renders().at(0).char_height, 40);

  // A 2x2 block is averaged: one inked pixel of four gives a quarter of the level.
  fonts_.SetGlyph(kA, Glyph({"#.", ".."}, 0, 2, 20));
  platform::GlyphMetrics ma;
  std::span<const uint8_t> c = cache_.GetGlyph(kA, &ma);
  const int stride = (ma.box_width + 3) & ~3;
  EXPECT_EQ(c[static_cast<std::size_t>(stride + 1)], cache_.LevelMap[16]);
  EXPECT_EQ(c[static_cast<std::size_t>(stride + 2)], 1);
}

TEST_F(FontCashTest, TheDoubleSizeFontStartsBelow24Pixels) {
  for (auto [k, supersample, rendered_at] : {std::tuple{23, 2, 46}, {24, 0, 24}}) {
    Cache(k);
    EXPECT_EQ(cache_.Supersample, supersample) << k;
    EXPECT_EQ(cache_.BoxHeight, k);
    EXPECT_EQ(cache_.CellHeight, k + 2);
    platform::GlyphMetrics m;
    cache_.GetGlyph(kHiraA, &m);
    EXPECT_EQ(fonts_.Renders().at(0).char_height, rendered_at) << k;
  }
}

TEST_F(FontCashTest, LeastRecentlyUsedNodeIsReplaced) {
  Cache(24, 3);
  platform::GlyphMetrics m1, m2;
  std::span<const uint8_t> first = cache_.GetGlyph(kA, &m1);
  std::span<const uint8_t> again = cache_.GetGlyph(kA, &m2);
  EXPECT_EQ(first.data(), again.data());
  EXPECT_EQ(m1, m2);
  EXPECT_EQ(cache_.MruHead->Code, kA);
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA}));

  platform::GlyphMetrics m;
  for (uint16_t code : {kB, kC, kA, kD}) cache_.GetGlyph(code, &m);
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA, kB, kC, kD}));
  EXPECT_EQ(cache_.Slots[kB], nullptr);  // B was the least recent
  EXPECT_NE(cache_.Slots[kA], nullptr);
  EXPECT_EQ(cache_.LruTail->Code, kC);
  cache_.GetGlyph(kB, &m);  // rendered again, evicting C
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA, kB, kC, kD, kB}));
  EXPECT_EQ(cache_.Slots[kC], nullptr);

  // Double-byte codes take slot code - 0x8000.
  cache_.GetGlyph(kHiraA, &m);
  EXPECT_EQ(cache_.Slots[0x2A0], cache_.MruHead);
  EXPECT_EQ(cache_.MruHead->Code, kHiraA);
}

TEST_F(FontCashTest, CapacityChangesAndClearSlotsDropTheGlyphs) {
  Cache(24, 4);
  platform::GlyphMetrics m;
  cache_.GetGlyph(kA, &m);
  for (int n : {0, -5}) {
    cache_.SetCapacity(n);
    EXPECT_EQ(cache_.Nodes.size(), 4u);
  }
  cache_.GetGlyph(kA, &m);
  EXPECT_EQ(RenderedCodes().size(), 1u);  // still cached

  cache_.ClearSlots();
  cache_.GetGlyph(kA, &m);
  EXPECT_EQ(RenderedCodes().size(), 2u);

  cache_.SetCapacity(64);
  EXPECT_EQ(cache_.Nodes.size(), 64u);
  cache_.GetGlyph(kA, &m);
  EXPECT_EQ(RenderedCodes().size(), 3u);

  // One node could not serve a miss: the cache keeps two.
  cache_.SetCapacity(1);
  EXPECT_EQ(cache_.Capacity, 2);
  for (uint16_t code : {kA, kB, kC, kA}) cache_.GetGlyph(code, &m);
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA, kA, kA, kA, kB, kC, kA}));
}

TEST_F(FontCashTest, GlyphsLargerThanTheCellAreCutToIt) {
  // Full size: a box wider and taller than the text height.
  Cache(24, 2);
  fonts_.SetGlyph(kHiraA, Glyph(std::vector<std::string>(30, std::string(30, '#')), 0, 24, 24));
  platform::GlyphMetrics m;
  cache_.GetGlyph(kHiraA, &m);
  EXPECT_EQ(m.box_width, 26);
  EXPECT_EQ(m.box_height, 26);
  EXPECT_TRUE(OnlyCellWritten(cache_.MruHead->Index));

  // Small path: an origin that pushes the box past the double-width row, and too many rows.
  Cache(20, 2);
  fonts_.SetGlyph(kHiraA, Glyph(std::vector<std::string>(60, std::string(10, '#')), 36, 40, 40));
  cache_.GetGlyph(kHiraA, &m);
  EXPECT_EQ(m.box_width, 22);
  EXPECT_EQ(m.box_height, 22);
  EXPECT_TRUE(OnlyCellWritten(cache_.MruHead->Index));
  const std::vector<std::string> cell = CellPicture(cache_.GetGlyph(kHiraA, &m), m);
  // Columns 36..39 of the double-width row, halved; the last cell column holds no ring.
  EXPECT_EQ(cell[1].substr(17), "..##.");
}

TEST_F(FontCashTest, ANodeIsClearedBeforeItsNextGlyph) {
  Cache(24, 2);
  fonts_.SetGlyph(kA, Glyph(std::vector<std::string>(20, std::string(20, '#')), 0, 20, 24));
  fonts_.SetGlyph(kB, Glyph({"#"}, 0, 1, 12));
  fonts_.SetFailing(kD);
  platform::GlyphMetrics m;
  cache_.GetGlyph(kA, &m);
  cache_.GetGlyph(kC, &m);
  // B takes A's node: only B's glyph shows, none of A's ink is left in the cell.
  cache_.GetGlyph(kB, &m);
  const tagGLYPHNODE* node = cache_.MruHead;
  EXPECT_EQ(
      std::count_if(node->Cell, node->Cell + cache_.CellBytes(), [](uint8_t v) { return v != 0; }),
      5);
  // A code the font cannot render takes C's node as a blank glyph, not C's.
  cache_.GetGlyph(kD, &m);
  EXPECT_EQ(m, platform::GlyphMetrics{});
  node = cache_.MruHead;
  EXPECT_TRUE(
      std::all_of(node->Cell, node->Cell + cache_.CellBytes(), [](uint8_t v) { return v == 0; }));
  EXPECT_EQ(cache_.Slots[kD], node);
  cache_.GetGlyph(kD, &m);  // and is not asked again
  EXPECT_EQ(RenderedCodes(), (std::vector<uint16_t>{kA, kC, kB, kD}));
}

TEST_F(FontCashTest, CodesThatNoCharacterHasTakeNoSlot) {
  Cache(24, 4);
  for (uint16_t code : {0x100, 0x7FFF, 0x8041, 0x813F}) {
    platform::GlyphMetrics m{1, 1, 1, 1, 1, 0};
    EXPECT_TRUE(cache_.GetGlyph(code, &m).empty()) << code;
    EXPECT_EQ(m, platform::GlyphMetrics{});
  }
  EXPECT_TRUE(std::all_of(cache_.Slots.begin(), cache_.Slots.end(),
                          [](const tagGLYPHNODE* n) { return n == nullptr; }));
  EXPECT_TRUE(fonts_.Renders().empty());
}

}  // namespace
