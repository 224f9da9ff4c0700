// Text layouts on the fake glyph source: the list, window rectangles, starting a text, pen
// arithmetic, glyph caches shared between layouts, and the layouts made at start-up.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/engine/dibbox.h"
#include "graphics/text/fontcash.h"
#include "graphics/text/startup_layouts.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "platform/text_encoding.h"
#include "tests/graphics/text/fake_text_fixture.h"

namespace {

namespace texts = platform::texts;

// The base class supplies the fake fonts as fonts_. It is built before box_ and destroyed after
// it, so fonts opened through the box never outlast their source.
class TextLayoutTest : public texttest::FakeFontsTest {
 protected:
  TextLayoutTest() { box_.CreateScreen(800, 600); }

  // A layout of character height k (the fake font's descent is k / 4).
  tagTXTLAYOUT* Layout(int k, std::string name = "") {
    tagTXTLAYOUT* layout = box_.NewTextLayout();
    layout->Name = std::move(name);
    layout->Font.Name = "face";
    // A negative height asks for the character height itself, so -20 gives a pitch of 20.
    layout->Font.Height = -k;
    // Fills in Bounds, Descent and the pitches from the fields as they are now. A test that
    // changes the position, size or frame afterwards has to call it again before reading Bounds.
    box_.UpdateLayoutRect(layout);
    return layout;
  }

  TDIBBox box_;
};

// The default layout stands outside the list: it has no place in the count, FindLayout does not
// find it by name, and selecting it gives index -1.
TEST_F(TextLayoutTest, LayoutList) {
  EXPECT_EQ(box_.CurrentLayout, box_.DefaultLayout.get());
  EXPECT_EQ(box_.DefaultLayout->Name, "Default");
  EXPECT_EQ(box_.DefaultLayout->Cache, nullptr);

  tagTXTLAYOUT* a = Layout(20, "A");
  tagTXTLAYOUT* b = Layout(20, "B");
  EXPECT_EQ(box_.LayoutCount(), 2);
  EXPECT_EQ(a->Index, 0);
  EXPECT_EQ(b->Index, 1);
  EXPECT_EQ(b->Visible, 1);
  EXPECT_EQ(box_.GetLayout(1), b);
  EXPECT_EQ(box_.GetLayout(-1), nullptr);
  EXPECT_EQ(box_.GetLayout(2), nullptr);
  EXPECT_EQ(box_.FindLayout("B"), b);
  // Names are matched with their case, so "b" does not find "B".
  EXPECT_EQ(box_.FindLayout("b"), nullptr);
  EXPECT_EQ(box_.FindLayout("Default"), nullptr);

  box_.SelectLayout(b);
  EXPECT_EQ(box_.CurrentLayoutIndex, 1);
  box_.SelectLayout(box_.DefaultLayout.get());
  EXPECT_EQ(box_.CurrentLayoutIndex, -1);
  // Selecting a list member first gives ClearLayouts a selection to reset. With the default layout
  // already current, the checks below would hold without any work being done. Both a and b are
  // invalid after the clear.
  box_.SelectLayout(a);
  box_.ClearLayouts();
  EXPECT_EQ(box_.LayoutCount(), 0);
  EXPECT_EQ(box_.CurrentLayout, box_.DefaultLayout.get());  // never a freed layout
  EXPECT_EQ(box_.CurrentLayoutIndex, -1);
}

TEST_F(TextLayoutTest, WindowRectangle) {
  TDIBUnit frame;
  // Far smaller than the framed window of 106 x 58, which shows that Bounds is not cut to the
  // frame's size.
  frame.Create(4, 4, 24);
  struct Case {
    const char* what;
    int x, y, columns, lines, char_spacing, line_spacing;
    bool with_frame;
    int frame_x, frame_y;
    bool ruby;
    TRect bounds;
  };
  // K 20, descent 5.
  const Case cases[] = {
      {"plain", 10, 20, 5, 2, 1, 3, false, 0, 0, false, {10, 20, 115, 75}},
      {"framed", 10, 20, 5, 2, 1, 3, true, 100, 200, false, {110, 220, 216, 278}},
      {"cut at the screen", 700, 580, 10, 2, 0, 0, false, 0, 0, false, {700, 580, 800, 600}},
      {"negative origin", -30, -40, 2, 1, 0, 0, false, 0, 0, false, {0, 0, 10, 0}},
      {"ruby room above", 10, 20, 5, 2, 1, 3, false, 0, 0, true, {10, 8, 115, 75}},
  };
  TDIBUnit sheet;
  for (const Case& c : cases) {
    // A fresh layout for each case, so that a frame or ruby sheet set by one does not carry over
    // into the next.
    tagTXTLAYOUT* l = Layout(20);
    l->X = c.x;
    l->Y = c.y;
    l->Columns = c.columns;
    l->Lines = c.lines;
    l->CharSpacing = c.char_spacing;
    l->LineSpacing = c.line_spacing;
    if (c.with_frame) l->Frame = &frame;
    l->FrameX = c.frame_x;
    l->FrameY = c.frame_y;
    // An empty sheet is enough, as only its presence counts here: the top rises by 12, from 20 to
    // 8, while the bottom stays at 75.
    if (c.ruby) l->RubyFont = &sheet;
    box_.UpdateLayoutRect(l);
    EXPECT_EQ(l->Bounds, c.bounds) << c.what;
    EXPECT_EQ(l->Descent, 5);
    EXPECT_EQ(l->CharPitch, 20);
    EXPECT_EQ(l->LinePitch, 20);
  }
}

// BeginText limits the line to 0..Lines - 1, counts the double-byte characters, and sets the pen
// from the line, the alignment and that count.
TEST_F(TextLayoutTest, BeginTextPlacesThePen) {
  tagTXTLAYOUT* l = Layout(20);
  l->X = 30;
  l->Y = 40;
  l->Columns = 26;
  l->Lines = 3;
  l->LineSpacing = 6;
  struct Case {
    int lines, line, align;
    std::string text;
    int pen_x, pen_y, line_out, chars;
  };
  const std::string ten = platform::Utf8ToSjis("あいうえおかきくけこ");
  const Case cases[] = {
      {3, -3, 0, ten, 30, 40, 0, 10},
      {3, 3, 0, ten, 30, 92, 2, 10},  // line steps are K + LineSpacing
      {3, 1, 1, ten, 30 + 16 * 20, 66, 1, 10},
      {3, 0, 2, ten, 30 + 160, 40, 0, 10},  // (26 x 20 - 10 x 20) / 2
      {3, 0, 2, "ab" + platform::Utf8ToSjis("あ"), 30 + 250, 40, 0,
       1},                          // single bytes do not count
      {0, 2, 0, "", 30, 40, 0, 0},  // no lines: line 0
      {3, 0, 1, platform::Utf8ToSjis("あ") + "\x82", 30 + 25 * 20, 40, 0,
       1},  // lone lead at the end
  };
  for (const Case& c : cases) {
    l->Lines = c.lines;
    l->Align = c.align;
    // Stale values are put back before every case, so the resets to colour 15 and column 0 are
    // really tested each time.
    l->TextColor = 3;
    l->Column = 7;
    box_.BeginText(l, c.line, c.text.c_str());
    SCOPED_TRACE(c.line);
    EXPECT_EQ(l->PenX, c.pen_x);
    EXPECT_EQ(l->PenY, c.pen_y);
    EXPECT_EQ(l->TextTop, c.pen_y);
    EXPECT_EQ(l->LineStartX, 30);
    EXPECT_EQ(l->Line, c.line_out);
    EXPECT_EQ(l->CharCount, c.chars);
    EXPECT_EQ(l->Column, 0);
    EXPECT_EQ(l->TextColor, 15);
    EXPECT_EQ(l->Text, c.text.c_str());
  }

  // A frame moves the origin, unless the layout draws into a surface of its own.
  TDIBUnit frame;
  frame.Create(4, 4, 24);
  l->Frame = &frame;
  l->FrameX = 5;
  l->FrameY = 400;
  l->Align = 0;
  box_.BeginText(l, 0, "");
  EXPECT_EQ(l->PenX, 35);
  EXPECT_EQ(l->PenY, 440);
  // The frame and its offsets stay set, so the return from (35, 440) to (30, 40) is due to the
  // surface alone.
  l->Surface = std::make_unique<TDIBUnit>();
  box_.BeginText(l, 0, "");
  EXPECT_EQ(l->PenX, 30);
  EXPECT_EQ(l->PenY, 40);
}

TEST_F(TextLayoutTest, LinesAndColumns) {
  tagTXTLAYOUT* l = Layout(20);
  l->X = 30;
  l->Y = 40;
  l->Lines = 3;
  l->CharSpacing = 2;
  l->LineSpacing = 6;
  box_.BeginText(l, 0, "");
  // Moves the pen and column away from the line start, so that NewLine has something to undo. It
  // goes back to x = 30 and down by 20 + 6.
  l->PenX += 50;
  l->Column = 4;
  box_.NewLine(l);
  EXPECT_EQ(l->Line, 1);
  EXPECT_EQ(l->Column, 0);
  EXPECT_EQ(l->PenX, 30);
  EXPECT_EQ(l->PenY, 66);
  EXPECT_EQ(box_.ColumnX(l, 3), 30 + 3 * 22);
  EXPECT_EQ(box_.LineY(l, 2), 40 + 2 * 26);
  TDIBUnit frame;
  // A frame without pixels will do, since only the pointer and the offsets matter: 100 + 30 + 22 =
  // 152 and 200 + 40 + 26 = 266.
  l->Frame = &frame;
  l->FrameX = 100;
  l->FrameY = 200;
  EXPECT_EQ(box_.ColumnX(l, 1), 152);
  EXPECT_EQ(box_.LineY(l, 1), 266);
}

TEST_F(TextLayoutTest, CachesAreSharedAndOutliveEachHolder) {
  box_.BoxFont->Name = "face";
  box_.BoxFont->Height = -28;
  box_.SetFontCache(64);
  tagTXTLAYOUT* box_sized = Layout(28);
  tagTXTLAYOUT* a = Layout(20);
  tagTXTLAYOUT* b = Layout(20);
  // Order matters: box_sized finds the box's cache of its size, a finds none of size 20 and makes
  // one, and b then finds a's.
  for (tagTXTLAYOUT* l : {box_sized, a, b}) box_.AttachFontCache(l, 16);
  EXPECT_EQ(box_sized->Cache, box_.BoxFontCache);
  EXPECT_EQ(box_sized->OwnsCache, 0);
  EXPECT_EQ(a->OwnsCache, 1);
  EXPECT_EQ(a->Cache->Capacity, 16);
  EXPECT_EQ(b->Cache, a->Cache);
  // OwnsCache marks the layout that made the cache and does not decide its lifetime; the shared
  // pointers do, as b shows once a has moved on.
  EXPECT_EQ(b->OwnsCache, 0);

  // a moves to another size and a cache of its own; b keeps the one a made.
  a->Font.Height = -22;
  box_.AttachFontCache(a, 16);
  EXPECT_NE(a->Cache, b->Cache);
  platform::GlyphMetrics m;
  EXPECT_FALSE(b->Cache->GetGlyph(0x82A0, &m).empty());

  // A new box cache: the layout of its size takes it, and the old one lives on where held.
  std::shared_ptr<TFontCash> old_box = box_.BoxFontCache;
  std::weak_ptr<TFontCash> watch = old_box;
  // Drops the test's own reference, as otherwise the old cache would stay alive whatever the box
  // and box_sized did, and watch could not expire.
  old_box.reset();
  box_.SetFontCache(32);
  EXPECT_EQ(box_sized->Cache, box_.BoxFontCache);
  EXPECT_TRUE(watch.expired());

  // The last holder frees a cache.
  std::weak_ptr<TFontCash> shared = b->Cache;
  // The weak pointer has to be taken before this call, because b is freed here together with its
  // reference to the cache.
  box_.ClearLayouts();
  EXPECT_TRUE(shared.expired());
}

TEST_F(TextLayoutTest, FontChangesReachTheCaches) {
  box_.BoxFont->Name = "old";
  box_.BoxFont->Height = -28;
  box_.SetFontCache(16);
  tagTXTLAYOUT* a = Layout(20);
  a->Font.Name = "old";
  box_.AttachFontCache(a, 16);

  box_.SetLayoutFontName(a, "new");
  EXPECT_EQ(a->Font.Name, "new");
  EXPECT_EQ(a->Cache->Face, "new");

  // The engine's font changed its face: a flush renders the new face, not the old one.
  box_.BoxFont->Name = "new";
  // Changing BoxFont alone is not enough; the flush is what carries the new name over to the
  // cache.
  box_.FlushFontCache();
  EXPECT_EQ(box_.BoxFontCache->Face, "new");
  // Clears the log after the flush, so that the earlier opening of "old" does not count and the
  // renders below start from zero.
  fonts_.ClearLog();
  platform::GlyphMetrics m;
  box_.BoxFontCache->GetGlyph(0x82A0, &m);
  ASSERT_EQ(fonts_.Renders().size(), 1u);

  // Same face: the glyphs are only dropped.
  box_.FlushFontCache();
  box_.BoxFontCache->GetGlyph(0x82A0, &m);
  // The same character is rendered a second time because the flush emptied the cache. Without it
  // the glyph would be found there and the count would stay at 1.
  EXPECT_EQ(fonts_.Renders().size(), 2u);
  for (const platform::FontRequest& r : fonts_.Opened()) EXPECT_NE(r.face, "old") << "reopened";
}

TEST_F(TextLayoutTest, GlyphProbeAsksTheBoxFont) {
  EXPECT_TRUE(box_.ProbeGlyphOutline());
  // Set to 1 first, so that the fall back to 0 after the failed probe can be seen. The probe
  // renders 0x8140, the full-width space, which is why that code is made to fail.
  box_.GlyphMode = 1;
  fonts_.SetFailing(0x8140);
  EXPECT_FALSE(box_.ProbeGlyphOutline());
  EXPECT_EQ(box_.GlyphMode, 0);
}

TEST_F(TextLayoutTest, StartupLayouts) {
  const std::string face = texts::FaceGothic();
  SetUpBoxFont(box_, face);
  TDIBUnit main_win, choice;
  main_win.Create(800, 181, 24);
  choice.Create(480, 40, 24);
  std::vector<std::string> asked;
  MakeStartupLayouts(box_, face, [&](std::string_view name) -> TDIBUnit* {
    // Records every request, so both the order and the number are checked: five names serve twelve
    // layouts, and no frame is asked for twice.
    asked.emplace_back(name);
    if (name == "N_SEL.BMP") return &choice;
    if (name == "F_SEL.BMP") return nullptr;  // missing from the data
    return &main_win;
  });
  EXPECT_EQ(asked,
            (std::vector<std::string>{texts::FrameMainWinRed(), texts::FrameMainWinBlue(),
                                      texts::FrameMainWinGreen(), "N_SEL.BMP", "F_SEL.BMP"}));
  ASSERT_EQ(box_.LayoutCount(), 12);
  // The names as the game's data spells them.
  EXPECT_EQ(texts::LayoutEvent(), "\x83\x43\x83\x78\x83\x93\x83\x67");
  EXPECT_EQ(texts::LayoutSettings(), "\x90\xDD\x92\xE8");
  EXPECT_EQ(texts::FrameMainWinRed(), "MainWin\x90\xD4.bmp");
  EXPECT_EQ(box_.BoxFont->Height, -28);
  EXPECT_EQ(box_.BoxFont->Name, face);

  struct Expect {
    std::string name;
    int size;
    TRect bounds;
    int cache_group;  // layouts of one group share one cache
  };
  // Fake font descents: 18 -> 4, 20 -> 5, 22 -> 5, 24 -> 6.
  const Expect expected[] = {
      {texts::LayoutEvent(), 20, {266, 465, 786, 558}, 0},
      {texts::LayoutEventBlue(), 20, {266, 465, 786, 558}, 0},
      {texts::LayoutEventGreen(), 20, {266, 465, 786, 558}, 0},
      {texts::LayoutEventName(), 20, {266, 437, 506, 472}, 0},
      {texts::LayoutEventBlueName(), 20, {266, 437, 506, 472}, 0},
      {texts::LayoutEventGreenName(), 20, {266, 437, 506, 472}, 0},
      {texts::LayoutChoice(), 22, {40, 9, 480, 40}, 1},
      {texts::LayoutChoiceFocused(), 22, {40, 9, 480, 40}, 1},
      {"History", 24, {20, 30, 620, 540}, 2},
      {texts::LayoutSettings(), 20, {92, 380, 344, 412}, 0},
      {"FileT", 22, {244, 15, 640, 72}, 1},
      {"FileM", 18, {234, 72, 676, 140}, 3},
  };
  std::map<int, TFontCash*> group_cache;
  std::set<TFontCash*> caches;
  for (int i = 0; i < 12; ++i) {
    const tagTXTLAYOUT* l = box_.GetLayout(i);
    const Expect& e = expected[i];
    SCOPED_TRACE(platform::SjisToUtf8(e.name));
    EXPECT_EQ(l->Name, e.name);
    EXPECT_EQ(box_.FindLayout(e.name), l);
    EXPECT_EQ(l->Font.Name, face);
    EXPECT_EQ(l->Font.Height, -e.size);
    EXPECT_EQ(l->SmallSize, e.size < 24 ? 2 : 0);
    EXPECT_EQ(l->Bounds, e.bounds);
    ASSERT_NE(l->Cache, nullptr);
    EXPECT_NE(l->Cache, box_.BoxFontCache);  // no layout is of the engine font's size
    EXPECT_EQ(l->Cache->Capacity, kGlyphCacheCapacity);
    // emplace succeeds only for the first layout of a group, which must therefore own the cache;
    // later ones must hold the same pointer and not own it. "FileT" at index 10, for example,
    // shares the cache made at index 6, both being size 22.
    auto [it, first] = group_cache.emplace(e.cache_group, l->Cache.get());
    EXPECT_EQ(l->Cache.get(), it->second);
    EXPECT_EQ(l->OwnsCache, first ? 1 : 0);
    caches.insert(l->Cache.get());
  }
  // One cache for each of the sizes 18, 20, 22 and 24, however many layouts use it.
  EXPECT_EQ(caches.size(), 4u);
  EXPECT_EQ(box_.GetLayout(0)->Frame, &main_win);
  EXPECT_EQ(box_.GetLayout(0)->FrameY, 419);
  EXPECT_EQ(box_.GetLayout(6)->Frame, &choice);
  // A null answer for a frame does not stop the layout from being made: this one has the same
  // bounds as its framed neighbour at index 6.
  EXPECT_EQ(box_.GetLayout(7)->Frame, nullptr);
  EXPECT_EQ(box_.GetLayout(3)->Frame, nullptr);
  EXPECT_EQ(box_.GetLayout(11)->CharSpacing, -1);
  EXPECT_EQ(box_.GetLayout(6)->Align, 2);
  EXPECT_EQ(box_.GetLayout(8)->ShadowColor, 0);
  EXPECT_EQ(box_.GetLayout(8)->Lines, 20);
}

}  // namespace
