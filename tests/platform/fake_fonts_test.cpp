// The fake glyph source that the text drawing's tests rely on, and the plain text output that
// every font shares, checked pixel by pixel through the fake.
#include "platform/fake_fonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::BgrColour;
using platform::FakeFontService;
using platform::FakeGlyph;
using platform::GlyphBitmap;
using platform::GlyphMetrics;
using platform::PixelView;
using platform::TextMetrics;

std::unique_ptr<platform::Font> Open(FakeFontService& fonts, int k) {
  return fonts.OpenFont({"face", k, 400});
}

TEST(FakeFonts, MetricsAndBuiltInShapes) {
  FakeFontService fonts;
  auto font = Open(fonts, 20);
  const TextMetrics tm = font->Metrics();
  EXPECT_EQ(tm.height, 20);
  EXPECT_EQ(tm.ascent, 15);
  EXPECT_EQ(tm.descent, 5);
  EXPECT_EQ(tm.average_width, 10);
  EXPECT_EQ(tm.max_width, 20);

  struct Case {
    uint16_t code;
    GlyphMetrics metrics;  // box w, h, origin x, y, advance x, y
  };
  const Case cases[] = {
      {0x82A0, {10, 10, 5, 10, 20, 0}},
      {0x41, {5, 10, 2, 10, 10, 0}},
      {0x20, {0, 0, 0, 0, 10, 0}},
      {0x8140, {0, 0, 0, 0, 20, 0}},
  };
  GlyphBitmap g;
  for (const Case& c : cases) {
    ASSERT_TRUE(font->RenderGrey(c.code, g)) << std::hex << c.code;
    EXPECT_EQ(g.metrics, c.metrics) << std::hex << c.code;
  }
  for (uint16_t bad : {0x4142, 0x82, 0x0100}) EXPECT_FALSE(font->RenderGrey(bad, g)) << bad;

  // Grey: the top row at 32, the rest at 64, rows padded to 4 bytes with zeros.
  ASSERT_TRUE(font->RenderGrey(0x82A0, g));
  ASSERT_EQ(g.stride, 12);
  ASSERT_EQ(g.pixels.size(), 120u);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 12; ++x)
      EXPECT_EQ(g.pixels[y * 12 + x], x >= 10 ? 0 : y == 0 ? 32 : 64) << x << "," << y;

  // Mono: bits where the grey level is above 32, most significant first, 32-bit rows.
  ASSERT_TRUE(font->RenderMono(0x82A0, g));
  EXPECT_EQ(g.metrics, (GlyphMetrics{10, 10, 5, 10, 20, 0}));
  ASSERT_EQ(g.stride, 4);
  EXPECT_EQ(std::vector<uint8_t>(g.pixels.begin(), g.pixels.begin() + 8),
            (std::vector<uint8_t>{0, 0, 0, 0, 0xFF, 0xC0, 0, 0}));

  // Tiny sizes keep a box of at least one pixel.
  auto tiny = Open(fonts, 0);
  EXPECT_EQ(tiny->Metrics().height, 1);
  ASSERT_TRUE(tiny->RenderGrey(0x82A0, g));
  EXPECT_EQ(g.metrics, (GlyphMetrics{1, 1, 0, 1, 1, 0}));
}

TEST(FakeFonts, GlyphsSetByTheTestFailuresAndTheLog) {
  FakeFontService fonts;
  auto small = Open(fonts, 10);
  auto large = Open(fonts, 20);
  // A 2x2 block with a level of 40 and one of 8, standing on the baseline.
  fonts.SetGlyph(0x889F, {{2, 2, 1, 2, 11, 0}, {40, 8, 64, 64}});
  fonts.SetFailing(0x41);
  EXPECT_THROW(fonts.SetGlyph(0x41, {{2, 2, 0, 0, 0, 0}, {1, 2, 3}}), std::invalid_argument);

  GlyphBitmap g;
  for (auto* font : {small.get(), large.get()}) {
    ASSERT_TRUE(font->RenderGrey(0x889F, g));
    EXPECT_EQ(g.metrics, (GlyphMetrics{2, 2, 1, 2, 11, 0}));
    EXPECT_EQ(g.pixels, (std::vector<uint8_t>{40, 8, 0, 0, 64, 64, 0, 0}));
  }
  ASSERT_TRUE(small->RenderMono(0x889F, g));
  EXPECT_EQ(g.pixels, (std::vector<uint8_t>{0x80, 0, 0, 0, 0xC0, 0, 0, 0}));
  EXPECT_FALSE(large->RenderGrey(0x41, g));

  using Call = FakeFontService::RenderCall;
  EXPECT_EQ(fonts.Renders(), (std::vector<Call>{
                                 {0x889F, 10, false},
                                 {0x889F, 20, false},
                                 {0x889F, 10, true},
                                 {0x41, 20, false},
                             }));
  ASSERT_EQ(fonts.Opened().size(), 2u);
  EXPECT_EQ(fonts.Opened()[1].char_height, 20);
  fonts.ClearLog();
  EXPECT_TRUE(fonts.Renders().empty());
  EXPECT_TRUE(fonts.Opened().empty());
}

// A bottom-up picture of 3 or 4 bytes a pixel, filled with one grey value.
struct Picture {
  int width, height, bpp, stride;
  std::vector<uint8_t> bytes;
  Picture(int w, int h, int bytes_per_pixel, uint8_t fill)
      : width(w),
        height(h),
        bpp(bytes_per_pixel),
        stride((w * bytes_per_pixel + 3) & ~3),
        bytes(static_cast<size_t>(stride) * h, fill) {}
  PixelView View() { return {bytes.data(), width, height, stride, bpp}; }
  // Pixel (x, y), y counted from the top.
  const uint8_t* At(int x, int y) const {
    return bytes.data() + static_cast<size_t>(height - 1 - y) * stride +
           static_cast<std::ptrdiff_t>(x) * bpp;
  }
  // One channel as text rows, top row first: '.' background, 'h' half ink, '#' full ink.
  std::vector<std::string> Art(int channel, uint8_t half, uint8_t full) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
      std::string row;
      for (int x = 0; x < width; ++x) {
        const uint8_t v = At(x, y)[channel];
        row += v == full ? '#' : v == half ? 'h' : v == 100 ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }
};

TEST(FakeFonts, TextOutputBlendsGlyphsIntoBottomUpPixels) {
  FakeFontService fonts;
  auto font = Open(fonts, 8);  // ascent 6; "あ" a 4x4 box at origin (2, 4); "A" 2x4 at (1, 4)
  Picture pic(14, 8, 3, 100);
  const BgrColour colour{228, 36, 164};
  // Levels 64 paint the colour; the top row's 32 gives (32c + 32 x 100 + 32) / 64.
  EXPECT_EQ(font->DrawText(pic.View(), 1, 0, "A\x82\xA0", colour), 1 + 4 + 8);
  EXPECT_EQ(pic.Art(0, 164, 228), (std::vector<std::string>{
                                      "..............",
                                      "..............",
                                      "..hh...hhhh...",
                                      "..##...####...",
                                      "..##...####...",
                                      "..##...####...",
                                      "..............",
                                      "..............",
                                  }));
  EXPECT_EQ(pic.At(7, 3)[1], 36);
  EXPECT_EQ(pic.At(7, 3)[2], 164);
  EXPECT_EQ(pic.At(7, 2)[1], 68);   // (32 x 36 + 32 x 100 + 32) / 64
  EXPECT_EQ(pic.At(7, 2)[2], 132);  // (32 x 164 + 32 x 100 + 32) / 64
}

TEST(FakeFonts, TextOutputIsClippedToThePicture) {
  FakeFontService fonts;
  auto font = Open(fonts, 8);
  // 4 bytes a pixel: the fourth byte stays as it was. Two glyphs cut on the left, right and
  // bottom edges, then a letter whose top row lies above the picture.
  Picture pic(8, 3, 4, 100);
  EXPECT_EQ(font->DrawText(pic.View(), -4, -2, "\x82\xA0\x82\xA0", {228, 228, 228}), 12);
  EXPECT_EQ(font->DrawText(pic.View(), 1, -4, "A", {228, 228, 228}), 5);
  EXPECT_EQ(pic.Art(0, 164, 228), (std::vector<std::string>{
                                      "hh##..hh",
                                      "####..##",
                                      "##....##",
                                  }));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(pic.At(x, y)[3], 100);

  // Nothing is drawn into a picture of another format, but the pen still moves.
  Picture eight(8, 8, 1, 100);
  EXPECT_EQ(font->DrawText(eight.View(), 0, 0, "\x82\xA0", {0, 0, 0}), 8);
  EXPECT_EQ(eight.bytes, std::vector<uint8_t>(eight.bytes.size(), 100));
}

TEST(FakeFonts, TextOutputStopsAtTheEndOfTheShiftJisText) {
  FakeFontService fonts;
  fonts.SetFailing(0x42);
  auto font = Open(fonts, 8);
  struct Case {
    std::string text;
    int pen;  // the pen after drawing from 0
  };
  const Case cases[] = {
      {"A\x82\xA0", 12},
      {std::string("A\0A", 3), 4},             // NUL ends the text
      {std::string("\x82\xA0\x82\0A", 5), 8},  // NUL in the trail position
      {"\x82\xA0\x82", 8},                     // lead byte without its trail
      {"BA", 4},                               // a failing character is skipped
      {"", 0},
  };
  Picture pic(32, 8, 3, 100);
  for (const Case& c : cases) EXPECT_EQ(font->DrawText(pic.View(), 0, 0, c.text, {}), c.pen);
}

}  // namespace
