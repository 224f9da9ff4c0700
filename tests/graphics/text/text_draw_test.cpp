// Drawing text through layouts on the fake glyph source: glyph placement, shadow and edge,
// cutting at the target's edges, the markup of whole texts, the fallback text output,
// captions, and ruby cells.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/txtlayout.h"
#include "platform/file_io.h"
#include "platform/text_encoding.h"
#include "tests/graphics/text/fake_text_fixture.h"
#include "tests/support/bmp_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using texttest::Glyph;

constexpr uint16_t kHiraA = 0x82A0;  // あ
constexpr uint16_t kHiraI = 0x82A2;  // い

std::array<uint8_t, 3> Pixel(const TDIBUnit& unit, int x, int y) {
  const uint8_t* p = unit.RowAt(y) + static_cast<std::size_t>(x) * unit.BytesPerPixel;
  return {p[0], p[1], p[2]};
}

// The area (x0, y0) .. (x0 + w - 1, y0 + h - 1) as rows of characters: each grey value
// found in legend, '.' for black and '?' for anything else.
std::vector<std::string> Area(const TDIBUnit& unit, int x0, int y0, int w, int h,
                              const std::map<int, char>& legend) {
  std::vector<std::string> rows;
  for (int y = y0; y < y0 + h; ++y) {
    std::string row;
    for (int x = x0; x < x0 + w; ++x) {
      const auto p = Pixel(unit, x, y);
      char c = '?';
      if (p[0] == p[1] && p[1] == p[2]) {
        if (p[0] == 0) c = '.';
        if (auto it = legend.find(p[0]); it != legend.end()) c = it->second;
      }
      row.push_back(c);
    }
    rows.push_back(row);
  }
  return rows;
}

class TextDrawTest : public texttest::FakeFontsTest {
 protected:
  TextDrawTest() {
    box_.CreateScreen(64, 48);
    box_.BoxFont->Name = "face";
    box_.BoxFont->Height = -24;
    box_.SetFontCache(16);
    box_.GlyphMode = 1;
    box_.Shadow = 0;
    layout_ = box_.NewTextLayout();
    layout_->Font.Name = "face";
    layout_->Font.Height = -24;  // descent 6
    layout_->X = 10;
    layout_->Y = 10;
    layout_->Lines = 1;
    layout_->Columns = 2;
    layout_->ShadowColor = 14;  // grey 40
    layout_->EdgeColor = 8;     // grey 24
    box_.UpdateLayoutRect(layout_);
    box_.AttachFontCache(layout_, 16);
    // A single inked pixel standing on the baseline.
    fonts_.SetGlyph(kHiraA, Glyph({"#"}, 0, 1, 24));
    fonts_.ClearLog();
  }

  // Starts a drawing at the layout's origin into dst (null: the back buffer).
  void Start(TDIBUnit* dst = nullptr) {
    box_.BeginText(layout_, 0, "");
    ASSERT_TRUE(box_.BeginDraw(dst, layout_, 0, 0));
  }

  TDIBBox box_;
  tagTXTLAYOUT* layout_ = nullptr;
};

TEST_F(TextDrawTest, ShadowAndEdge) {
  // The cell of the pixel lies at (10, 10 - 6 + 24 - 1) = (10, 27), the ink one pixel in.
  const std::map<int, char> legend = {{252, 'W'}, {40, 'S'}, {24, 'E'}};
  struct Case {
    bool shadow, edge;
    std::vector<std::string> area;  // (9, 26) .. (13, 30)
  };
  const Case cases[] = {
      {false, false, {".....", ".....", "..W..", ".....", "....."}},
      {true, false, {".....", "..S..", ".SWS.", "..S..", "....."}},
      {false, true, {".....", "..E..", ".EWE.", "..E..", "....."}},
      // The edge is painted last and solid, over the shadow.
      {true, true, {".....", "..E..", ".EWE.", "..E..", "....."}},
  };
  for (const Case& c : cases) {
    box_.BackBuffer->Clear();
    box_.BackBuffer->ResetDirtyRect();
    box_.Shadow = c.shadow;
    box_.Edge = c.edge;
    Start();
    EXPECT_EQ(box_.DrawChar(layout_, kHiraA), 24);
    box_.EndDraw(layout_);
    EXPECT_EQ(layout_->PenX, 34);
    EXPECT_EQ(Area(*box_.BackBuffer, 9, 26, 5, 5, legend), c.area)
        << "shadow " << c.shadow << " edge " << c.edge;
    // Everything else stays black.
    EXPECT_EQ(Area(*box_.BackBuffer, 0, 0, 64, 48, legend)[5], std::string(64, '.'));
  }
  // The dirty rectangle covers the cells of all five copies and one pixel more.
  EXPECT_EQ(box_.BackBuffer->DirtyRect, (TDirtyRect{9, 26, 14, 31}));
}

TEST_F(TextDrawTest, PenSteps) {
  struct Case {
    uint16_t code;
    int advance;
    bool renders;
  };
  const Case cases[] = {
      {kHiraA, 24, true},
      {0x41, 12, true},  // single bytes take half a step
      {0x20, 12, false},
      {0x8140, 24, false},  // the full-width space only moves the pen
  };
  for (const Case& c : cases) {
    fonts_.ClearLog();
    Start();
    layout_->CharSpacing = 2;
    layout_->CharPitch = 24;
    const int advance = c.advance + (c.code <= 0xFF ? 1 : 2);
    EXPECT_EQ(box_.DrawChar(layout_, c.code), advance) << c.code;
    EXPECT_EQ(layout_->PenX, 10 + advance);
    EXPECT_EQ(fonts_.Renders().empty(), !c.renders) << c.code;
    box_.EndDraw(layout_);
    layout_->CharSpacing = 0;
  }
  // Outside a drawing nothing happens.
  EXPECT_EQ(box_.DrawChar(layout_, kHiraA), 0);
  EXPECT_EQ(layout_->PenX, 36);
}

TEST_F(TextDrawTest, GlyphsAreCutAtTheTargetsEdges) {
  TDIBUnit* work = box_.NewSurface(20, 40, "Work");
  fonts_.SetGlyph(kHiraI, Glyph({"####", "####", "####", "####"}, 0, 4, 24));
  layout_->X = 14;
  box_.BeginText(layout_, 0, "");
  ASSERT_TRUE(box_.BeginDraw(work, layout_, 0, 0));
  layout_->PenX = 16;  // the 6-pixel cell would reach x 21 with ink at 17..20: two columns cut
  EXPECT_EQ(box_.DrawChar(layout_, kHiraI), 24);
  EXPECT_EQ(Area(*work, 14, 24, 6, 6, {{252, 'W'}}),
            (std::vector<std::string>{"......", "...WWW", "...WWW", "...WWW", "...WWW", "......"}));
  EXPECT_TRUE(box_.BackBuffer->DirtyRect.IsEmpty());  // not drawn into the back buffer

  // A cell whose top-left corner lies outside is dropped, and the pen stays.
  layout_->PenX = 20;
  EXPECT_EQ(box_.DrawChar(layout_, kHiraI), 0);
  EXPECT_EQ(layout_->PenX, 20);
  layout_->PenX = 4;
  layout_->PenY = 40;
  EXPECT_EQ(box_.DrawChar(layout_, kHiraI), 0);
  box_.EndDraw(layout_);

  // A pen outside the target fails the drawing.
  box_.BeginText(layout_, 0, "");
  EXPECT_FALSE(box_.BeginDraw(work, layout_, 10, 0));
  EXPECT_EQ(layout_->PenX, 24);  // the move is kept
  EXPECT_EQ(layout_->SavedFont, nullptr);
  EXPECT_EQ(box_.DrawChar(layout_, kHiraI), 0);
}

TEST_F(TextDrawTest, MarkupOfWholeTexts) {
  // Without a cache of its own the layout renders every glyph anew, so the render log shows
  // each character drawn.
  tagTXTLAYOUT* plain = box_.NewTextLayout();
  plain->Font.Height = -24;
  plain->Lines = 1;
  plain->Columns = 40;
  const std::string ka = platform::Utf8ToSjis("か");
  const std::string kan = platform::Utf8ToSjis("漢");
  std::string ruby31 = "<11";
  for (int i = 0; i < 31; ++i) ruby31 += ka;
  struct Case {
    std::string text;
    std::vector<uint16_t> drawn;
    int columns;
  };
  const Case cases[] = {
      {"/cAB]", {'A', 'B'}, 0},
      {"[LA/pB", {'A', 'B'}, 0},
      {"[xA", {'[', 'x', 'A'}, 0},
      {"/xA[", {'/', 'x', 'A', '['}, 0},
      {platform::Utf8ToSjis("あい"), {kHiraA, kHiraI}, 2},
      {"A<12" + ka + ka + ">B", {'A', 'B'}, 0},
      {"A<12" + ka + kan + "B", {'A', 'B'}, 0},  // another code ends the ruby
      {ruby31 + ">C", {'>', 'C'}, 0},            // 31 cells end it without ">"
      {"A<1xB", {'A'}, 0},                       // a bad digit stops the text
      {"A<", {'A'}, 0},
      {"A\x82", {'A'}, 0},               // a lead byte at the end
      {"A<12" + ka + "\x82", {'A'}, 0},  // ... and inside a ruby
      {"A<12" + ka, {'A'}, 0},
  };
  for (const Case& c : cases) {
    // Held in a buffer of its exact size, so that reading past the NUL is caught.
    std::vector<char> text(c.text.begin(), c.text.end());
    text.push_back('\0');
    fonts_.ClearLog();
    box_.BeginText(plain, 0, text.data());
    box_.DrawLayoutText(nullptr, plain);
    EXPECT_EQ(RenderedCodes(), c.drawn) << platform::SjisToUtf8(c.text);
    EXPECT_EQ(plain->Column, c.columns) << platform::SjisToUtf8(c.text);
    EXPECT_EQ(plain->SavedFont, nullptr);
  }
}

TEST_F(TextDrawTest, FallbackOutputGoesIntoTheTargetsPixels) {
  box_.GlyphMode = 0;
  box_.Shadow = 1;
  TDIBUnit* work = box_.NewSurface(64, 48, "Work");
  Start(work);
  // The fake's own glyph: a 12 x 12 box, origin (6, 12), top row at level 32.
  fonts_.SetGlyph(kHiraA, platform::FakeFontService::DefaultGlyph(kHiraA, 24));
  EXPECT_EQ(box_.DrawChar(layout_, kHiraA), 24);
  box_.EndDraw(layout_);
  // The cell's top-left is (10, 4): the box spans (16, 10) .. (27, 21), the shadow one more.
  int min_x = 99, min_y = 99, max_x = -1, max_y = -1;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x)
      if (Pixel(*work, x, y) != std::array<uint8_t, 3>{0, 0, 0}) {
        min_x = std::min(min_x, x), max_x = std::max(max_x, x);
        min_y = std::min(min_y, y), max_y = std::max(max_y, y);
      }
  EXPECT_EQ(std::tie(min_x, min_y, max_x, max_y), std::make_tuple(16, 10, 28, 22));
  EXPECT_EQ(Pixel(*work, 16, 10), (std::array<uint8_t, 3>{128, 128, 128}));  // half level, white
  EXPECT_EQ(Pixel(*work, 28, 22), (std::array<uint8_t, 3>{40, 40, 40}));     // shadow only
  EXPECT_EQ(Pixel(*work, 20, 15), (std::array<uint8_t, 3>{255, 255, 255}));
  // The back buffer is neither drawn into nor marked.
  EXPECT_TRUE(box_.BackBuffer->DirtyRect.IsEmpty());
  EXPECT_EQ(Pixel(*box_.BackBuffer, 20, 15), (std::array<uint8_t, 3>{0, 0, 0}));

  // Into the back buffer the cell is marked.
  Start();
  box_.DrawChar(layout_, kHiraA);
  EXPECT_EQ(box_.BackBuffer->DirtyRect, (TDirtyRect{10, 4, 34, 28}));
  EXPECT_EQ(Pixel(*box_.BackBuffer, 20, 15), (std::array<uint8_t, 3>{255, 255, 255}));
}

TEST_F(TextDrawTest, Captions) {
  // The caption's top stands the glyph's advance above its origin row.
  fonts_.SetGlyph(kHiraA, Glyph({"#-"}, 0, 1, 24));
  fonts_.SetGlyph(kHiraI, Glyph({"#"}, 1, 1, 24));
  const std::string text = platform::Utf8ToSjis("あい") + "\x82";
  layout_->Align = 2;
  layout_->Columns = 4;  // (4 x 24 - 2 x 24) / 2: the lone lead byte counts in the length
  box_.DrawString(nullptr, layout_, text);
  const int x = 10 + 24, y = 10 + 23;
  EXPECT_EQ(Pixel(*box_.BackBuffer, x, y), (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(Pixel(*box_.BackBuffer, x + 1, y), (std::array<uint8_t, 3>{137, 137, 137}));  // gamma
  EXPECT_EQ(Pixel(*box_.BackBuffer, x + 25, y), (std::array<uint8_t, 3>{255, 255, 255}));
  EXPECT_TRUE(box_.BackBuffer->DirtyRect.IsEmpty());
  EXPECT_TRUE(box_.BoxFontCache->Slots[0x2A0] == nullptr);  // no cache involved

  // A blank glyph (a space) has no pixels at all: it only moves the caption on.
  box_.BackBuffer->Clear();
  layout_->Align = 0;
  box_.DrawString(nullptr, layout_, " " + platform::Utf8ToSjis("あ"));
  EXPECT_EQ(Pixel(*box_.BackBuffer, 10 + 12, y), (std::array<uint8_t, 3>{255, 255, 255}));

  // One-bit glyphs in the fallback mode are two pixels wide; a glyph that fails ends it.
  box_.BackBuffer->Clear();
  box_.GlyphMode = 0;
  fonts_.SetFailing(kHiraA);
  layout_->Align = 0;
  box_.DrawString(nullptr, layout_, platform::Utf8ToSjis("いあい"));
  EXPECT_EQ(Area(*box_.BackBuffer, 10, y, 4, 1, {{255, '#'}})[0], ".##.");
  EXPECT_EQ(Pixel(*box_.BackBuffer, 10 + 25, y), (std::array<uint8_t, 3>{0, 0, 0}));
}

TEST_F(TextDrawTest, RubyCellsFromTheSheet) {
  // An 8-bit sheet of 16 x 2 cells with a mark in two of them.
  testkit::BmpPicture sheet_picture;
  sheet_picture.width = 160;
  sheet_picture.height = 22;
  sheet_picture.bits = 8;
  sheet_picture.pixels.assign(std::size_t{160} * 22, 0);
  sheet_picture.palette.assign(256, 0);
  sheet_picture.palette[5] = 0xFF0000;
  sheet_picture.palette[6] = 0x00FF00;
  sheet_picture.pixels[10] = 5;                 // cell 1, its top-left pixel
  sheet_picture.pixels[21 * 160 + 20 + 9] = 6;  // cell 0x12, its bottom-right pixel
  testkit::TempDir dir;
  platform::File file =
      platform::File::OpenRead(dir.Write("ruby.bmp", testkit::WriteBmp(sheet_picture)));
  TDIBUnit sheet;
  ASSERT_TRUE(sheet.Load(file.get()));

  const uint8_t cells[] = {0x01, 0x12};
  Start();
  EXPECT_EQ(box_.DrawRuby(layout_, cells, 2, 1), -1);  // no sheet
  layout_->RubyFont = &sheet;
  EXPECT_EQ(box_.DrawRuby(layout_, cells, 2, 0), -1);
  layout_->PenY = 10;  // the cells stand 11 rows above the pen
  EXPECT_EQ(box_.DrawRuby(layout_, cells, 2, 1), -1);
  layout_->PenY = 20;
  EXPECT_EQ(box_.DrawRuby(layout_, cells, 2, 1), 0);
  EXPECT_EQ(Pixel(*box_.BackBuffer, 10, 9), (std::array<uint8_t, 3>{0, 0, 255}));
  EXPECT_EQ(Pixel(*box_.BackBuffer, 21 + 9, 9 + 10), (std::array<uint8_t, 3>{0, 255, 0}));
  EXPECT_EQ(box_.BackBuffer->DirtyRect, (TDirtyRect{10, 9, 30, 20}));
  box_.EndDraw(layout_);
}

}  // namespace
