// The real font service with Debian's IPA fonts (fonts-ipafont-gothic, fonts-ipafont-mincho).
#include "platform/freetype_fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/game_strings.h"
#include "platform/text_encoding.h"

namespace {

using platform::GlyphBitmap;
namespace texts = platform::texts;

constexpr uint16_t kA = 0x82A0;      // あ
constexpr uint16_t kKan = 0x8ABF;    // 漢
constexpr uint16_t kSpace = 0x8140;  // full-width space

const std::string* const kGameFaces[] = {&texts::FaceGothic(), &texts::FacePGothic(),
                                         &texts::FaceMincho(), &texts::FacePMincho()};

// Every character size the game's text windows ask for, and twice the small ones, at which
// their glyphs are rendered before being halved; 28 is the engine's own font.
constexpr int kSizes[] = {18, 20, 22, 24, 28, 36, 40, 44};

// Opens fonts through the real service, at normal weight unless a test asks for another.
class FreeTypeFonts : public testing::Test {
 protected:
  std::unique_ptr<platform::Font> Open(const std::string& face, int k, int weight = 400) {
    return fonts_.OpenFont({face, k, weight});
  }
  platform::FreeTypeFontService fonts_;
};

TEST_F(FreeTypeFonts, GameFacesMapToTheIpaFonts) {
  // "ＭＳ ゴシック" as the game stores it.
  EXPECT_EQ(texts::FaceGothic(), "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E");
  struct Case {
    const std::string* face;
    const char* family;
    const char* file;
  };
  const Case cases[] = {
      {&texts::FaceGothic(), "IPAGothic", "ipag.ttf"},
      {&texts::FacePGothic(), "IPAPGothic", "ipagp.ttf"},
      {&texts::FaceMincho(), "IPAMincho", "ipam.ttf"},
      {&texts::FacePMincho(), "IPAPMincho", "ipamp.ttf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::HostFamilyFor(*c.face), c.family);
    const platform::FontFile file = platform::MatchFontFile(*c.face, 400);
    EXPECT_EQ(file.family, c.family);
    // Must stop the test here, since canonical throws on an empty path.
    ASSERT_FALSE(file.path.empty()) << c.family;
    // Debian also links the IPA files under other names.
    EXPECT_EQ(std::filesystem::canonical(file.path).filename(), c.file);
  }
}

TEST_F(FreeTypeFonts, OtherFacesFallBackToAJapaneseFont) {
  const std::string others[] = {"MS Gothic", platform::Utf8ToSjis("ＭＳ ＵＩ ゴシック"), ""};
  GlyphBitmap g;
  for (const std::string& face : others) {
    // An empty family means that the face has no mapping of its own. Matching must still find a
    // file, and rendering a kanji shows that the chosen font covers Japanese and not just Latin
    // letters.
    EXPECT_EQ(platform::HostFamilyFor(face), "");
    EXPECT_FALSE(platform::MatchFontFile(face, 400).path.empty());
    auto font = Open(face, 20);
    ASSERT_TRUE(font->RenderGrey(kKan, g)) << face;
    EXPECT_GT(g.metrics.box_width * g.metrics.box_height, 0) << face;
  }
}

TEST_F(FreeTypeFonts, TextHeightIsTheCharacterHeight) {
  for (const std::string* face : kGameFaces) {
    for (int k : kSizes) {
      auto font = Open(*face, k);
      const platform::TextMetrics tm = font->Metrics();
      SCOPED_TRACE(platform::SjisToUtf8(*face) + " " + std::to_string(k));
      EXPECT_EQ(tm.height, k);
      // Ascent and descent split the height without a gap or an overlap, so a cell of k rows holds
      // the whole line.
      EXPECT_EQ(tm.ascent + tm.descent, k);
      EXPECT_GT(tm.descent, 0);
      EXPECT_GT(tm.ascent, tm.descent);
      EXPECT_GE(tm.max_width, k);
      EXPECT_GT(tm.average_width, 0);
      EXPECT_LE(tm.average_width, tm.max_width);
    }
  }
}

TEST_F(FreeTypeFonts, JapaneseGlyphsHaveInkInsideTheirCell) {
  GlyphBitmap g;
  for (const std::string* face : kGameFaces) {
    for (int k : kSizes) {
      auto font = Open(*face, k);
      const int ascent = font->Metrics().ascent;
      for (uint16_t code : {kA, kKan}) {
        SCOPED_TRACE(platform::SjisToUtf8(*face) + " " + std::to_string(k) + " " +
                     std::to_string(code));
        ASSERT_TRUE(font->RenderGrey(code, g));
        const platform::GlyphMetrics& m = g.metrics;
        ASSERT_GT(m.box_width, k / 2);
        ASSERT_GT(m.box_height, k / 2);
        // Grey rows are padded to 4 bytes: a box 18 wide has rows of 20.
        EXPECT_EQ(g.stride, (m.box_width + 3) & ~3);
        ASSERT_EQ(g.pixels.size(), static_cast<size_t>(g.stride) * m.box_height);
        // Levels run 0..64 and the strokes reach full coverage; the padding stays zero.
        EXPECT_EQ(*std::max_element(g.pixels.begin(), g.pixels.end()), 64);
        for (int y = 0; y < m.box_height; ++y)
          for (int x = m.box_width; x < g.stride; ++x) EXPECT_EQ(g.pixels[y * g.stride + x], 0);
        // The box lies within the K x K cell, give or take a pixel of anti-aliasing.
        EXPECT_GE(m.origin_x, -1);
        EXPECT_LE(m.origin_x + m.box_width, k + 1);
        // origin_y counts up from the baseline, so ascent - origin_y is the row of the cell where
        // the box begins. With an ascent of 17 and an origin of 16, that is row 1.
        EXPECT_GE(ascent - m.origin_y, -1);
        EXPECT_LE(ascent - m.origin_y + m.box_height, k + 1);
        // Only an upper limit of k, not equality, because the proportional faces may advance by
        // less than a full cell.
        EXPECT_GT(m.advance_x, k / 2);
        EXPECT_LE(m.advance_x, k);
        EXPECT_EQ(m.advance_y, 0);

        ASSERT_TRUE(font->RenderMono(code, g));
        // Mono rows hold one bit a pixel in units of 32 bits: 20 pixels take 4 bytes and 33 take
        // 8.
        EXPECT_EQ(g.stride, (g.metrics.box_width + 31) / 32 * 4);
        // At least one byte must differ from zero, so an all-blank bitmap fails.
        EXPECT_NE(std::count(g.pixels.begin(), g.pixels.end(), 0),
                  static_cast<long>(g.pixels.size()));
      }
    }
  }
}

TEST_F(FreeTypeFonts, SpacesAndBadCodes) {
  auto font = Open(texts::FaceGothic(), 28);
  GlyphBitmap g;
  // The engine's start-up probe asks for the full-width space: a blank glyph, not a failure.
  ASSERT_TRUE(font->RenderGrey(kSpace, g));
  // Holds for a box of blank pixels and for an empty one alike, as both sides are then 0.
  EXPECT_EQ(std::count(g.pixels.begin(), g.pixels.end(), 0), static_cast<long>(g.pixels.size()));
  // A full-width character advances by the whole height, 28, and the single-byte ones below by
  // half of it.
  EXPECT_EQ(g.metrics.advance_x, 28);
  ASSERT_TRUE(font->RenderGrey(0x20, g));
  EXPECT_EQ(g.metrics.advance_x, 14);
  ASSERT_TRUE(font->RenderGrey('A', g));
  EXPECT_GT(g.metrics.box_height, 0);
  EXPECT_EQ(g.metrics.advance_x, 14);
  // None of these is a Shift-JIS character: 0x41 cannot be a lead byte, 0x82 is a lead byte
  // without its trail, and 0x20 lies below the range of trail bytes.
  for (uint16_t bad : {0x4142, 0x0082, 0x8220}) {
    EXPECT_FALSE(font->RenderGrey(bad, g)) << bad;
    EXPECT_FALSE(font->RenderMono(bad, g)) << bad;
  }
}

TEST_F(FreeTypeFonts, BoldHasMoreInk) {
  // Adds up the grey levels of the whole glyph, so wider strokes and darker edges both raise the
  // result. Row padding is zero and adds nothing.
  auto ink = [&](int weight) {
    GlyphBitmap g;
    EXPECT_TRUE(Open(texts::FaceGothic(), 24, weight)->RenderGrey(kKan, g));
    long sum = 0;
    for (uint8_t v : g.pixels) sum += v;
    return sum;
  };
  // Bold must exceed normal by more than a tenth: a sum of 1000 at weight 400 needs more than 1100
  // at 700.
  EXPECT_GT(ink(700), ink(400) * 11 / 10);
}

TEST_F(FreeTypeFonts, ATwentySixCharacterLineFitsItsWindow) {
  // The message window holds 26 characters of 20 pixels a line: 520 x 20 pixels.
  const std::string line =
      platform::Utf8ToSjis("吾輩は猫である。名前はまだ無い。どこで生れたかとんと");
  ASSERT_EQ(line.size(), 52u);
  for (const std::string* face : kGameFaces) {
    SCOPED_TRACE(platform::SjisToUtf8(*face));
    auto font = Open(*face, 20);
    // The picture is 40 pixels wider than the line and has 10 rows to spare above and below, so
    // ink that leaves the window lands in it and is seen instead of being clipped. Rows of 560 x 3
    // = 1680 bytes need no padding.
    const int width = 560, height = 40, stride = width * 3, top = 10;
    std::vector<uint8_t> bits(static_cast<size_t>(stride) * height, 0);
    const int pen =
        font->DrawText({bits.data(), width, height, stride, 3}, 0, top, line, {255, 255, 255});
    // The pen may end anywhere above 390 and up to 520, which leaves room for the proportional
    // faces to set the line narrower.
    EXPECT_GT(pen, 26 * 20 * 3 / 4);
    EXPECT_LE(pen, 26 * 20);
    int right = -1, first_row = height, last_row = -1;
    // Rows are stored bottom first, so row y from the top lies at 39 - y. One channel is enough to
    // find ink because the text is white on black.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (bits[static_cast<size_t>(height - 1 - y) * stride + static_cast<size_t>(x) * 3] != 0) {
          right = std::max(right, x);
          first_row = std::min(first_row, y);
          last_row = std::max(last_row, y);
        }
    // One pixel of anti-aliasing is allowed on each side: the cell covers rows 10 to 29, so ink
    // may reach from row 9 to row 30.
    EXPECT_LE(right, 26 * 20 + 1);
    EXPECT_GE(first_row, top - 1);
    EXPECT_LE(last_row, top + 20);
  }
}

}  // namespace
