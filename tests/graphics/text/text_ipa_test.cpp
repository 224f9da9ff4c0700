// Text drawing with Debian's IPA fonts (fonts-ipafont-gothic, fonts-ipafont-mincho): real
// glyphs are cached with ink, every layout size keeps its text height, and a full message
// line stays inside its window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/startup_layouts.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"

namespace {

namespace texts = platform::texts;

// Each face and size gets a font and a cache of its own, so no glyph can come from an earlier
// round.
TEST(IpaText, JapaneseGlyphsAreCachedWithInk) {
  for (const std::string* face : {&texts::FaceGothic(), &texts::FaceMincho()}) {
    for (int k : {20, 28}) {  // the small and the full-size path
      TFont font;
      font.Name = *face;
      font.Height = -k;
      TFontCash cache;
      cache.SetFont(font);
      for (const char* utf8 : {"あ", "漢"}) {
        const std::string sjis = platform::Utf8ToSjis(utf8);
        // Lead byte goes high and trail byte low, so the bytes 82 A0 of "あ" become 0x82A0. Casting
        // through unsigned char keeps bytes above 0x7F from turning negative where char is signed.
        const auto code = static_cast<uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                                static_cast<unsigned char>(sjis[1]));
        platform::GlyphMetrics m;
        std::span<const uint8_t> cell = cache.GetGlyph(code, &m);
        SCOPED_TRACE(platform::SjisToUtf8(*face) + " " + std::to_string(k) + " " + utf8);
        EXPECT_GT(m.box_width, k / 2);
        EXPECT_GT(m.box_height, k / 2);
        // Rows of a cell are padded to a multiple of 4 bytes: a box 26 wide has rows of 28.
        // Indexing by box_width would slant the picture.
        const int stride = (m.box_width + 3) & ~3;
        int inked = 0, edge = 0;
        for (int y = 0; y < m.box_height; ++y)
          for (int x = 0; x < m.box_width; ++x) {
            const uint8_t v = cell[static_cast<std::size_t>(y) * stride + x];
            // Level 1 is counted apart from the higher levels, and both kinds must occur in a
            // cached cell.
            inked += v > 1;
            edge += v == 1;
          }
        EXPECT_GT(inked, k * 2);
        EXPECT_GT(edge, 0);
      }
    }
  }
}

class IpaLayouts : public testing::Test {
 protected:
  IpaLayouts() {
    box_.CreateScreen(800, 600);
    main_win_.Create(800, 181, 24);
    SetUpBoxFont(box_, texts::FaceGothic());
    MakeStartupLayouts(box_, texts::FaceGothic(), [this](std::string_view name) -> TDIBUnit* {
      return name == "N_SEL.BMP" || name == "F_SEL.BMP" ? nullptr : &main_win_;
    });
    box_.GlyphMode = 1;
  }
  // Declared before box_, so it is destroyed after it; the layouts in box_ keep pointers to this
  // surface as their frame.
  TDIBUnit main_win_;
  TDIBBox box_;
};

TEST_F(IpaLayouts, TextHeightIsTheCharacterSize) {
  EXPECT_TRUE(box_.ProbeGlyphOutline());
  EXPECT_EQ(box_.BoxFont->Metrics().height, 28);
  for (const TStartupLayout& row : StartupLayoutTable()) {
    const tagTXTLAYOUT* l = box_.FindLayout(row.Name);
    ASSERT_NE(l, nullptr);
    SCOPED_TRACE(row.Size);
    EXPECT_EQ(l->CharPitch, row.Size);
    EXPECT_EQ(l->LinePitch, row.Size);
    EXPECT_EQ(l->Cache->BoxHeight, row.Size);
    EXPECT_GT(l->Descent, 0);
    EXPECT_LT(l->Descent, row.Size / 2);
  }
}

TEST_F(IpaLayouts, AFullMessageLineStaysInsideItsWindow) {
  const std::string line =
      platform::Utf8ToSjis("今日は朝から雨が降っていて、窓の外はとても静かだった");
  tagTXTLAYOUT* window = box_.FindLayout(texts::LayoutEvent());
  ASSERT_NE(window, nullptr);
  // Exactly as many characters as the window has columns, so the line reaches the right edge
  // without needing a second one.
  ASSERT_EQ(box_.CountChars(line.c_str()), window->Columns);
  // With both effects on, the pixels they add are held to the same bounds as the glyphs.
  box_.Shadow = 1;
  box_.Edge = 1;
  for (int n : {0, 2}) {
    box_.BackBuffer->Clear();
    box_.BeginText(window, n, line.c_str());
    box_.DrawLayoutText(nullptr, window);
    EXPECT_LE(window->PenX, window->Bounds.Right);
    const TRect& b = window->Bounds;
    int drawn = 0, outside = 0;
    for (int y = 0; y < 600; ++y) {
      const uint8_t* row = box_.BackBuffer->RowAt(y);
      for (int x = 0; x < 800; ++x) {
        const uint8_t* px = row + 3 * static_cast<std::ptrdiff_t>(x);
        // Relies on Clear leaving the buffer black: a pixel with a non-zero channel counts as
        // drawn, and anything painted pure black goes uncounted.
        if (px[0] == 0 && px[1] == 0 && px[2] == 0) continue;
        ++drawn;
        outside += x < b.Left || x >= b.Right || y < b.Top || y >= b.Bottom;
      }
    }
    // An average of more than 40 pixels a character, 1040 in all, so an almost empty line cannot
    // pass the check on outside pixels.
    EXPECT_GT(drawn, 26 * 40) << "line " << n;
    EXPECT_EQ(outside, 0) << "line " << n;
  }
}

}  // namespace
