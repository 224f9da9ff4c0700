// The engine's compositing operations: clipping and the dirty rectangle, blits, blends,
// rule pictures, effects, lines and outlines, and what each does with units it cannot use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <tuple>
#include <vector>

#include "graphics/compose/pixel_kernels.h"
#include "graphics/engine/dibbox.h"
#include "tests/graphics/compose/unit_fixtures.h"

namespace {

using testkit::Bgr;
using testkit::ColourAt;
using testkit::MakeUnit;
using testkit::Px;
using testkit::SetColour;

constexpr int kW = 40, kH = 30;  // the test screen
constexpr TDirtyRect kClean{};

// A colour that tells the pixel (x, y) of picture p apart from every other.
Bgr Mark(int p, int x, int y) {
  return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(p)};
}

void Paint(TDIBUnit& u, int p) {
  for (int y = 0; y < u.Height; ++y)
    for (int x = 0; x < u.Width; ++x) SetColour(u, x, y, Mark(p, x, y), 0xA0);
}

bool AllZero(const TDIBUnit& u) {
  return std::all_of(u.Memory.begin(), u.Memory.end(), [](uint8_t b) { return b == 0; });
}

class Compositing : public ::testing::Test {
 protected:
  Compositing() {
    box_.CreateScreen(kW, kH);
    screen_ = box_.BackBuffer.get();
  }
  TDirtyRect Dirty() const { return screen_->DirtyRect; }

  TDIBBox box_;
  TDIBUnit* screen_ = nullptr;
};

TEST_F(Compositing, ClippingAtEachEdgeAndTheDirtyRectangle) {
  struct Case {
    int x, y;
    bool drawn;
    TRect src_clip;   // area of the 10 x 10 source
    TRect dest_clip;  // area of the screen, also the dirty rectangle's corners
  };
  const Case cases[] = {
      {15, 10, true, {0, 0, 10, 10}, {15, 10, 25, 20}},
      {-3, -4, true, {3, 4, 10, 10}, {0, 0, 7, 6}},  // the lower-right 7 x 6 at (0, 0)
      {35, 25, true, {0, 0, 5, 5}, {35, 25, 40, 30}},
      {-9, 29, true, {9, 0, 10, 1}, {0, 29, 1, 30}},
      {40, 0, false, {}, {}},  // at the right edge: nothing
      {0, 30, false, {}, {}},
      {-10, 0, false, {}, {}},  // ends at the left edge
      {0, -10, false, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << ", " << c.y);
    auto src = MakeUnit(10, 10, 3);
    Paint(*src, 1);
    screen_->Clear();
    screen_->ResetDirtyRect();
    box_.BlitOpaque(screen_, src.get(), c.x, c.y);
    if (!c.drawn) {
      EXPECT_EQ(Dirty(), kClean);
      EXPECT_TRUE(AllZero(*screen_));
      continue;
    }
    EXPECT_EQ(src->SrcClip, c.src_clip);
    EXPECT_EQ(src->DestX, c.dest_clip.Left);
    EXPECT_EQ(src->DestY, c.dest_clip.Top);
    EXPECT_EQ(screen_->DestClip, c.dest_clip);
    const TRect& d = c.dest_clip;
    EXPECT_EQ(Dirty(), (TDirtyRect{d.Left, d.Top, d.Right, d.Bottom}));
    for (int y = d.Top; y < d.Bottom; ++y)
      for (int x = d.Left; x < d.Right; ++x)
        ASSERT_EQ(ColourAt(*screen_, x, y), Mark(1, x - c.x, y - c.y)) << x << ", " << y;
    if (d.Left > 0) {
      EXPECT_EQ(ColourAt(*screen_, d.Left - 1, d.Top), (Bgr{0, 0, 0}));
    }
  }
}

TEST_F(Compositing, OnlyTheBackBufferCollectsDirtyAreas) {
  auto work = MakeUnit(kW, kH, 3);
  auto src = MakeUnit(4, 4, 3);
  box_.Blit(work.get(), src.get(), 1, 1);
  EXPECT_EQ(Dirty(), kClean);
  EXPECT_EQ(work->DirtyRect, kClean);
  box_.Blit(nullptr, src.get(), 1, 2);  // null: the back buffer
  EXPECT_EQ(Dirty(), (TDirtyRect{1, 2, 5, 6}));
}

TEST_F(Compositing, BlitChoosesByTheSourcesCoverage) {
  // 24-bit into 32-bit: the destination's fourth bytes stay.
  auto dst = MakeUnit(3, 1, 4);
  for (int x = 0; x < 3; ++x) SetColour(*dst, x, 0, {1, 1, 1}, static_cast<uint8_t>(50 + x));
  auto src = MakeUnit(3, 1, 3);
  Paint(*src, 2);
  box_.Blit(dst.get(), src.get(), 0, 0);
  for (int x = 0; x < 3; ++x) {
    EXPECT_EQ(ColourAt(*dst, x, 0), Mark(2, x, 0));
    EXPECT_EQ(Px(*dst, x, 0)[3], 50 + x);
  }

  // A picture with coverage is blended: transparent keeps, opaque copies, half mixes.
  auto pic = MakeUnit(3, 1, 4);
  SetColour(*pic, 0, 0, {200, 200, 200}, 0);
  SetColour(*pic, 1, 0, {200, 100, 0}, 255);
  SetColour(*pic, 2, 0, {200, 100, 0}, 128);
  auto back = MakeUnit(3, 1, 3);
  for (int x = 0; x < 3; ++x) SetColour(*back, x, 0, {10, 20, 30});
  box_.Blit(back.get(), pic.get(), 0, 0);
  EXPECT_EQ(ColourAt(*back, 0, 0), (Bgr{10, 20, 30}));
  EXPECT_EQ(ColourAt(*back, 1, 0), (Bgr{200, 100, 0}));
  const auto& m = box_.MulTable;
  EXPECT_EQ(ColourAt(*back, 2, 0), (Bgr{static_cast<uint8_t>(m[128][200] + m[127][10]),
                                        static_cast<uint8_t>(m[128][100] + m[127][20]),
                                        static_cast<uint8_t>(m[128][0] + m[127][30])}));
}

TEST_F(Compositing, DarkenedBlitsHalveEveryColourByte) {
  auto src = MakeUnit(kW, kH, 3);
  Paint(*src, 255);
  box_.BlitDark(nullptr, src.get(), 2, 3);
  EXPECT_EQ(ColourAt(*screen_, 2, 3), (Bgr{0, 0, 127}));
  EXPECT_EQ(ColourAt(*screen_, 7, 8), (Bgr{2, 2, 127}));

  // The area of a rectangle (corners inclusive) goes to the same place.
  screen_->Clear();
  screen_->ResetDirtyRect();
  box_.BlitDarkRect(nullptr, src.get(), {4, 6, 9, 7});
  EXPECT_EQ(ColourAt(*screen_, 9, 7), (Bgr{4, 3, 127}));
  EXPECT_EQ(ColourAt(*screen_, 10, 7), (Bgr{0, 0, 0}));
  EXPECT_EQ(ColourAt(*screen_, 3, 6), (Bgr{0, 0, 0}));
  EXPECT_EQ(Dirty(), (TDirtyRect{4, 6, 10, 8}));
}

TEST_F(Compositing, DarkRectsThatLeaveEitherUnitDrawNothing) {
  auto src = MakeUnit(20, 20, 3);
  Paint(*src, 255);
  const TRect refused[] = {
      {0, 0, kW, 5},   // right edge past the screen
      {0, 0, 5, kH},   // bottom edge past the screen
      {0, 0, 20, 5},   // right edge past the source
      {0, 15, 5, 20},  // bottom edge past the source
      {6, 0, 5, 5},    // inverted
      {0, 6, 5, 5},
  };
  for (const TRect& r : refused) {
    box_.BlitDarkRect(nullptr, src.get(), r);
    EXPECT_EQ(Dirty(), kClean) << r.Left << " " << r.Top << " " << r.Right << " " << r.Bottom;
  }
  // An area starting left of the units is cut there.
  box_.BlitDarkRect(nullptr, src.get(), {-3, 0, 2, 0});
  EXPECT_EQ(Dirty(), (TDirtyRect{0, 0, 3, 1}));
  EXPECT_EQ(ColourAt(*screen_, 2, 0), (Bgr{1, 0, 127}));
}

TEST_F(Compositing, CopyUnitRectCutsToBothUnits) {
  auto src = MakeUnit(10, 8, 3);
  Paint(*src, 3);
  // Rectangle: left, top, then width and height.
  box_.CopyUnitRect(nullptr, 36, 27, src.get(), {2, 1, 9, 9});
  EXPECT_EQ(ColourAt(*screen_, 36, 27), Mark(3, 2, 1));
  EXPECT_EQ(ColourAt(*screen_, 39, 29), Mark(3, 5, 3));
  EXPECT_EQ(Dirty(), (TDirtyRect{36, 27, 39, 29}));  // corners inclusive

  screen_->ResetDirtyRect();
  box_.CopyUnitRect(nullptr, 0, 0, src.get(), {7, 6, 9, 9});  // the source ends first
  EXPECT_EQ(Dirty(), (TDirtyRect{0, 0, 2, 1}));
  EXPECT_EQ(ColourAt(*screen_, 2, 1), Mark(3, 9, 7));
  EXPECT_EQ(ColourAt(*screen_, 3, 1), (Bgr{0, 0, 0}));

  screen_->ResetDirtyRect();
  const struct {
    int dx, dy;
    TRect r;
  } nothing[] = {{0, 0, {0, 0, 0, 5}},  {0, 0, {0, 0, 5, -1}}, {kW, 0, {0, 0, 5, 5}},
                 {-1, 0, {0, 0, 5, 5}}, {0, 0, {-1, 0, 5, 5}}, {0, 0, {10, 0, 5, 5}},
                 {0, 0, {0, 8, 5, 5}}};
  for (const auto& n : nothing) box_.CopyUnitRect(nullptr, n.dx, n.dy, src.get(), n.r);
  EXPECT_EQ(Dirty(), kClean);
}

TEST_F(Compositing, PartRectLimitsTheAlphaBlitAndTheBackBufferClipsIt) {
  auto src = MakeUnit(20, 20, 4);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) SetColour(*src, x, y, {9, 9, 9}, 255);
  box_.PartRect = {30, 20, 100, 100};  // corners inclusive, beyond the screen
  box_.BlitAlphaInPartRect(src.get(), 25, 15);
  int painted = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool inside = x >= 30 && y >= 20 && x <= 39 && y <= 29 && x < 45 && y < 35;
      painted += inside;
      ASSERT_EQ(ColourAt(*screen_, x, y), (inside ? Bgr{9, 9, 9} : Bgr{0, 0, 0})) << x << ", " << y;
    }
  EXPECT_EQ(painted, 100);
  EXPECT_EQ(Dirty(), kClean);  // this one grows no dirty rectangle

  screen_->Clear();
  box_.BlitAlphaInPartRect(src.get(), 31, 0);  // above the part: nothing
  auto opaque = MakeUnit(20, 20, 3);           // only 4-byte sources
  testkit::FillBytes(*opaque, 0xFF);
  box_.BlitAlphaInPartRect(opaque.get(), 25, 15);
  EXPECT_TRUE(AllZero(*screen_));
}

TEST_F(Compositing, AlphaOverABackdrop) {
  auto bg = MakeUnit(kW, kH, 3);
  Paint(*bg, 4);
  auto src = MakeUnit(2, 1, 4);
  SetColour(*src, 0, 0, {0, 0, 0}, 0);
  SetColour(*src, 1, 0, {7, 7, 7}, 255);
  box_.BlitAlphaOver(nullptr, bg.get(), src.get(), 5, 6);
  EXPECT_EQ(ColourAt(*screen_, 5, 6), Mark(4, 5, 6));  // transparent: the backdrop
  EXPECT_EQ(ColourAt(*screen_, 6, 6), (Bgr{7, 7, 7}));
  EXPECT_EQ(ColourAt(*screen_, 7, 6), (Bgr{0, 0, 0}));  // outside: untouched
  EXPECT_EQ(ColourAt(*bg, 6, 6), Mark(4, 6, 6));        // the backdrop is only read
  EXPECT_EQ(Dirty(), (TDirtyRect{5, 6, 7, 7}));

  // A destination that cannot hold the area, a source without coverage: nothing.
  screen_->ResetDirtyRect();
  auto tall = MakeUnit(kW, kH + 10, 3);
  box_.BlitAlphaOver(nullptr, tall.get(), src.get(), 0, kH + 5);
  box_.BlitAlphaOver(nullptr, bg.get(), bg.get(), 0, 0);
  box_.BlitAlphaOver(nullptr, bg.get(), MakeUnit(2, 2, 3).get(), 0, 0);
  EXPECT_EQ(Dirty(), kClean);
  EXPECT_EQ(ColourAt(*screen_, 0, 0), (Bgr{0, 0, 0}));
}

TEST_F(Compositing, CopyMaskedFollowsTheMasksShape) {
  auto src = MakeUnit(kW, kH, 3);
  Paint(*src, 5);
  auto mask = MakeUnit(3, 1, 4);
  SetColour(*mask, 0, 0, {}, 255);
  SetColour(*mask, 1, 0, {}, 0);
  SetColour(*mask, 2, 0, {}, 1);
  box_.CopyMasked(nullptr, src.get(), mask.get(), 10, 11);
  EXPECT_EQ(ColourAt(*screen_, 10, 11), Mark(5, 10, 11));
  EXPECT_EQ(ColourAt(*screen_, 11, 11), (Bgr{0, 0, 0}));
  EXPECT_EQ(ColourAt(*screen_, 12, 11), Mark(5, 12, 11));
  EXPECT_EQ(Dirty(), (TDirtyRect{10, 11, 13, 12}));

  auto flat = MakeUnit(3, 1, 3);  // no coverage byte: the whole area
  box_.CopyMasked(nullptr, src.get(), flat.get(), 20, 0);
  EXPECT_EQ(ColourAt(*screen_, 21, 0), Mark(5, 21, 0));
}

class ConstantBlend : public Compositing {
 protected:
  ConstantBlend() {
    src_ = MakeUnit(5, 2, 3);
    bg_ = MakeUnit(kW, kH, 3);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 5; ++x) SetColour(*src_, x, y, {200, 200, 200});
    testkit::FillBytes(*bg_, 100);
    testkit::FillBytes(*screen_, 7);
  }
  uint8_t Blended(int alpha) const {
    return static_cast<uint8_t>(box_.MulTable[alpha][200] + box_.MulTable[255 - alpha][100]);
  }
  std::unique_ptr<TDIBUnit> src_, bg_;
};

TEST_F(ConstantBlend, DitheredModesWriteEveryOtherPixel) {
  for (int mode : {1, 2}) {
    testkit::FillBytes(*screen_, 7);
    box_.BlendConst(nullptr, src_.get(), bg_.get(), 0, 0, 64, mode);
    const uint8_t b = Blended(64);
    // Row 0: pixels 0 and 2; row 1: pixels 1 and 3; the odd width leaves pixel 4 out.
    const uint8_t row0[5] = {b, 7, b, 7, 7}, row1[5] = {7, b, 7, b, 7};
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(ColourAt(*screen_, x, 0)[1], row0[x]) << "mode " << mode << " x " << x;
      EXPECT_EQ(ColourAt(*screen_, x, 1)[1], row1[x]) << "mode " << mode << " x " << x;
    }
  }
  // The row parity is the source's: a source cut at the top starts with an odd row.
  testkit::FillBytes(*screen_, 7);
  box_.BlendConst(nullptr, src_.get(), bg_.get(), 0, -1, 64, 1);
  EXPECT_EQ(ColourAt(*screen_, 0, 0)[0], 7);
  EXPECT_EQ(ColourAt(*screen_, 1, 0)[0], Blended(64));
}

TEST_F(ConstantBlend, EveryPixelInBothFormsAndAlphaIsClamped) {
  struct Case {
    bool packed;
    int alpha;
    uint8_t expected;
  };
  const Case cases[] = {
      {false, 255, 200},
      {true, 255, 199},
      {false, 0, 100},
      {true, 0, 99},
      {false, 128, Blended(128)},
      {true, 128, (128 * 200 >> 8) + (127 * 100 >> 8)},
      {false, 300, 200},
      {false, -5, 100},  // outside 0..255: the nearest end
  };
  for (const Case& c : cases) {
    box_.UseMmx = c.packed;
    box_.BlendConst(nullptr, src_.get(), bg_.get(), 30, 20, c.alpha, 3);
    for (int x = 30; x < 35; ++x)
      EXPECT_EQ(ColourAt(*screen_, x, 21), (Bgr{c.expected, c.expected, c.expected}))
          << "packed " << c.packed << " alpha " << c.alpha;
  }
  EXPECT_EQ(Dirty(), (TDirtyRect{30, 20, 35, 22}));
}

TEST_F(ConstantBlend, CoverageDecidesWhereNotHowMuch) {
  auto pic = MakeUnit(5, 2, 4);
  const uint8_t coverage[5] = {0, 1, 2, 128, 255};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 5; ++x) SetColour(*pic, x, y, {200, 200, 200}, coverage[x]);
  box_.BlendConst(nullptr, pic.get(), bg_.get(), 0, 0, 100, 0);
  // At alpha 100, coverage 1 gives a zero weight product; 2 does not.
  const uint8_t row[5] = {100, 100, Blended(100), Blended(100), Blended(100)};
  for (int x = 0; x < 5; ++x) EXPECT_EQ(ColourAt(*screen_, x, 0)[2], row[x]) << x;

  // Dithered: every second pixel up to the area's edge, the last one included.
  testkit::FillBytes(*screen_, 7);
  box_.BlendConst(nullptr, pic.get(), bg_.get(), 0, 0, 255, 1);
  const uint8_t row0[5] = {100, 7, 200, 7, 200}, row1[5] = {7, 200, 7, 200, 7};
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(ColourAt(*screen_, x, 0)[0], row0[x]) << x;
    EXPECT_EQ(ColourAt(*screen_, x, 1)[0], row1[x]) << x;
  }
}

TEST_F(ConstantBlend, ABackdropThatDoesNotCoverTheAreaDrawsNothing) {
  auto small = MakeUnit(4, 2, 3);
  box_.BlendConst(nullptr, src_.get(), small.get(), 0, 0, 128, 0);  // too narrow
  box_.BlendConst(nullptr, src_.get(), bg_.get(), 0, 0, 128, 0);    // fine
  box_.BlendConst(nullptr, src_.get(), src_.get(), 3, 29, 128, 0);  // too short at (3, 29)
  box_.BlendConst(nullptr, src_.get(), MakeUnit(kW, kH, 1).get(), 0, 0, 128, 0);  // 8-bit
  EXPECT_EQ(Dirty(), (TDirtyRect{0, 0, 5, 2}));
  EXPECT_EQ(ColourAt(*screen_, 3, 29), (Bgr{7, 7, 7}));
}

class RulePicture : public Compositing {
 protected:
  RulePicture() {
    a_ = MakeUnit(kW, kH, 3);
    b_ = MakeUnit(kW, kH, 3);
    rule_ = MakeUnit(kW, kH, 1);
    testkit::FillBytes(*a_, 250);
    testkit::FillBytes(*b_, 10);
    // Rule byte of pixel (x, y): 8 x + y, 0 .. 255 across the screen.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        *Px(*rule_, x, y) = static_cast<uint8_t>(std::min(8 * x + y, 255));
  }
  int Count(uint8_t value) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += ColourAt(*screen_, x, y)[0] == value;
    return n;
  }
  std::unique_ptr<TDIBUnit> a_, b_, rule_;
};

TEST_F(RulePicture, WipesCompareTheRuleWithTheLevel) {
  struct Case {
    bool reverse;
    int level;
    int a_pixels;
  };
  const Case cases[] = {
      {false, 0, 0},    {false, 256, kW * kH},
      {false, 1, 1},  // only rule byte 0
      {true, 255, 0},   {true, -1, kW * kH},
      {true, 254, 285},  // rule byte 255: where 8 x + y >= 255
  };
  for (const Case& c : cases) {
    const int expected = c.a_pixels;
    if (c.reverse)
      box_.RuleWipeReverse(nullptr, a_.get(), b_.get(), rule_.get(), c.level);
    else
      box_.RuleWipe(nullptr, a_.get(), b_.get(), rule_.get(), c.level);
    EXPECT_EQ(Count(250), expected) << "reverse " << c.reverse << " level " << c.level;
    EXPECT_EQ(Count(10), kW * kH - expected);
  }
  EXPECT_EQ(Dirty(), (TDirtyRect{0, 0, kW, kH}));
}

TEST_F(RulePicture, BlendsWeighByTheRuleMovedByTheLevel) {
  box_.RuleBlend(nullptr, a_.get(), b_.get(), rule_.get(), -255);
  EXPECT_EQ(Count(10), kW * kH);
  box_.RuleBlendTwin(nullptr, a_.get(), b_.get(), rule_.get(), 255);
  EXPECT_EQ(Count(250), kW * kH);
  box_.RuleBlend(nullptr, a_.get(), b_.get(), rule_.get(), 0);
  const auto& m = box_.MulTable;
  for (auto [x, y] : {std::pair{0, 0}, {3, 5}, {20, 29}, {39, 29}}) {
    const int t = std::min(8 * x + y, 255);
    EXPECT_EQ(ColourAt(*screen_, x, y)[1], m[t][250] + m[255 - t][10]) << x << ", " << y;
  }
}

TEST_F(RulePicture, FurtherPicturesMustCoverTheArea) {
  auto a24 = MakeUnit(kW, kH, 3);
  auto small_b = MakeUnit(kW, kH - 1, 3);
  auto small_rule = MakeUnit(kW - 1, kH, 1);
  auto wide_rule = MakeUnit(kW, kH, 3);  // not one byte a pixel
  box_.RuleWipe(nullptr, a_.get(), small_b.get(), rule_.get(), 256);
  box_.RuleBlend(nullptr, a_.get(), b_.get(), small_rule.get(), 255);
  box_.RuleBlend(nullptr, a_.get(), b_.get(), wide_rule.get(), 255);
  box_.RuleWipe(nullptr, a_.get(), b_.get(), nullptr, 256);
  EXPECT_EQ(Count(0), kW * kH);
  EXPECT_EQ(Dirty(), kClean);

  // A smaller first picture limits the area; the others need only cover that.
  auto part = MakeUnit(5, 4, 3);
  testkit::FillBytes(*part, 250);
  box_.RuleWipe(nullptr, part.get(), MakeUnit(5, 4, 3).get(), MakeUnit(5, 4, 1).get(), 256);
  EXPECT_EQ(Count(250), 20);
  EXPECT_EQ(Dirty(), (TDirtyRect{0, 0, 5, 4}));
}

TEST_F(Compositing, MosaicBlocks) {
  auto src = MakeUnit(kW, kH, 3);
  Paint(*src, 6);
  box_.Mosaic(nullptr, src.get(), 4);
  // Column blocks 0-2, 3-6, 7-10 ...; row blocks 0-3, 4-7 ...
  for (auto [x, y, sx, sy] : {std::tuple{0, 0, 0, 0},
                              {2, 3, 0, 0},
                              {3, 0, 3, 0},
                              {6, 3, 3, 0},
                              {7, 4, 7, 4},
                              {39, 29, 39, 28},
                              {38, 27, 35, 24}})
    EXPECT_EQ(ColourAt(*screen_, x, y), Mark(6, sx, sy)) << x << ", " << y;
  EXPECT_EQ(Dirty(), kClean);

  // One column block a row: each row block takes the row n / 2 + 1 below the last one's.
  auto narrow_src = MakeUnit(3, 12, 3), narrow = MakeUnit(3, 12, 3);
  Paint(*narrow_src, 6);
  box_.Mosaic(narrow.get(), narrow_src.get(), 4);
  for (auto [y, sy] : {std::pair{0, 0}, {3, 0}, {4, 3}, {8, 6}, {11, 6}})
    EXPECT_EQ(ColourAt(*narrow, 2, y), Mark(6, 0, sy)) << y;

  testkit::FillBytes(*narrow, 1);
  box_.Mosaic(narrow.get(), narrow_src.get(), 1);  // blocks of 1: nothing
  box_.Mosaic(narrow.get(), src.get(), 4);         // another size: nothing
  EXPECT_EQ(ColourAt(*narrow, 0, 0), (Bgr{1, 1, 1}));
}

TEST_F(Compositing, RowRotationWrapsAround) {
  auto src = MakeUnit(kW, kH, 3);
  Paint(*src, 7);
  for (auto [shift, x, from] : {std::tuple{-1, 0, kW - 1},
                                {-1, 1, 0},
                                {3, 0, 3},
                                {3, kW - 1, 2},
                                {kW + 2, 0, 2},
                                {-kW - 1, 5, 4},
                                {0, 9, 9}}) {
    box_.ScrollRowWrap(nullptr, src.get(), 12, shift);
    EXPECT_EQ(ColourAt(*screen_, x, 12), Mark(7, from, 12)) << "shift " << shift << " x " << x;
  }
  EXPECT_EQ(ColourAt(*screen_, 0, 11), (Bgr{0, 0, 0}));  // only the one row
  box_.ScrollRowWrap(nullptr, src.get(), kH, 1);         // no such row: nothing
  box_.ScrollRowWrap(nullptr, src.get(), -1, 1);
}

TEST_F(Compositing, NegateAndFill) {
  Paint(*screen_, 10);
  box_.Negate(nullptr);
  EXPECT_EQ(ColourAt(*screen_, 3, 4), (Bgr{252, 251, 245}));

  box_.Fill(nullptr, 255, 128, 1);
  EXPECT_EQ(ColourAt(*screen_, kW - 1, kH - 1), (Bgr{1, 128, 255}));
  auto pic = MakeUnit(3, 2, 4);
  testkit::FillBytes(*pic, 0xEE);
  box_.Fill(pic.get(), 1, 2, 3);
  EXPECT_EQ(std::vector<uint8_t>(Px(*pic, 0, 1), Px(*pic, 0, 1) + 8),
            (std::vector<uint8_t>{3, 2, 1, 0, 3, 2, 1, 0}));
  EXPECT_EQ(Dirty(), kClean);
}

TEST_F(Compositing, HorizontalLineStopsAtTheRowsEnd) {
  box_.HLine(nullptr, 35, 4, 100, 0xFFFF00);  // yellow: red and green
  for (int x = 35; x < kW; ++x) EXPECT_EQ(ColourAt(*screen_, x, 4), (Bgr{0, 255, 255}));
  EXPECT_EQ(ColourAt(*screen_, 0, 3), (Bgr{0, 0, 0}));  // nothing wrapped to the next row
  EXPECT_EQ(Dirty(), (TDirtyRect{35, 4, 39, 4}));

  screen_->ResetDirtyRect();
  box_.HLine(screen_, 0, 0, 3, 0x0000FF);  // the back buffer passed by name: no dirty area
  EXPECT_EQ(ColourAt(*screen_, 2, 0), (Bgr{255, 0, 0}));  // blue
  box_.HLine(nullptr, -1, 0, 3, 0x0000FF);                // start outside: nothing
  box_.HLine(nullptr, 0, kH, 3, 0x0000FF);
  EXPECT_EQ(Dirty(), kClean);
}

TEST_F(Compositing, GrabReadsAnAreaOfTheDestinationsSize) {
  Paint(*screen_, 11);
  auto grab = MakeUnit(6, 3, 3);
  box_.GrabRect(grab.get(), nullptr, {36, 5, 0, 0});  // right and bottom unused
  EXPECT_EQ(ColourAt(*grab, 0, 0), Mark(11, 36, 5));
  EXPECT_EQ(ColourAt(*grab, 3, 2), Mark(11, 39, 7));
  EXPECT_EQ(ColourAt(*grab, 4, 2), (Bgr{0, 0, 0}));  // past the screen: left alone
  EXPECT_EQ(Dirty(), (TDirtyRect{36, 5, 40, 8}));    // the area read
}

TEST_F(Compositing, RawCopyAndPixelAddresses) {
  auto a = MakeUnit(4, 3, 3), b = MakeUnit(4, 3, 3), c = MakeUnit(4, 3, 4);
  testkit::FillBytes(*a, 9);
  box_.CopyUnitRaw(b.get(), a.get());
  EXPECT_EQ(b->Memory, a->Memory);
  box_.CopyUnitRaw(c.get(), a.get());  // another depth: nothing
  EXPECT_EQ(c->Pixels[0], 0);

  EXPECT_EQ(box_.PixelAt(a.get(), 1, 0),
            a->Pixels + 2 * static_cast<std::ptrdiff_t>(a->Stride) + 3);  // top row, stored last
  EXPECT_EQ(box_.PixelAt(a.get(), 3, 2), a->Pixels + 9);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {4, 0}, {0, 3}})
    EXPECT_EQ(box_.PixelAt(a.get(), x, y), nullptr);
  EXPECT_EQ(box_.PixelAt(nullptr, 0, 0), nullptr);
}

TEST_F(Compositing, RoundedRectangleOutline) {
  box_.DrawRoundRect({10, 10, 30, 25}, 8, 8);  // no pen or brush yet: nothing
  EXPECT_EQ(Dirty(), kClean);
  box_.SetHollowBrush();
  box_.SetPen(0, 1, 0xFF0000);  // blue
  box_.DrawRoundRect({10, 10, 30, 25}, 8, 8);
  EXPECT_EQ(Dirty(), (TDirtyRect{8, 8, 31, 26}));
  const Bgr blue{255, 0, 0}, black{0, 0, 0};
  EXPECT_EQ(ColourAt(*screen_, 20, 10), blue);  // edges through the box's outer pixels
  EXPECT_EQ(ColourAt(*screen_, 20, 24), blue);
  EXPECT_EQ(ColourAt(*screen_, 10, 17), blue);
  EXPECT_EQ(ColourAt(*screen_, 29, 17), blue);
  EXPECT_EQ(ColourAt(*screen_, 20, 11), black);  // hollow inside
  EXPECT_EQ(ColourAt(*screen_, 10, 10), black);  // rounded corner
  EXPECT_EQ(ColourAt(*screen_, 30, 17), black);

  box_.SetPen(0, 2, 0x00FF00);  // two pixels wide, green
  box_.DrawRoundRect({10, 10, 30, 25}, 8, 8);
  EXPECT_EQ(ColourAt(*screen_, 20, 9), (Bgr{0, 255, 0}));
  EXPECT_EQ(ColourAt(*screen_, 20, 10), (Bgr{0, 255, 0}));
  EXPECT_EQ(ColourAt(*screen_, 20, 11), black);
}

// Units of 1 or 2 bytes a pixel where colour pixels are needed: nothing happens, and the
// sanitizer sees no access past their pixel blocks.
TEST_F(Compositing, OtherDepthsAreLeftAlone) {
  for (int bpp : {1, 2}) {
    SCOPED_TRACE(testing::Message() << bpp << " bytes a pixel");
    auto odd = MakeUnit(kW, kH, bpp);
    auto src = MakeUnit(kW, kH, 3);
    testkit::FillBytes(*odd, 0x5A);
    testkit::FillBytes(*src, 0xC3);
    const std::vector<uint8_t> before = odd->Memory;
    box_.BlitOpaque(odd.get(), src.get(), 0, 0);
    box_.BlitDark(odd.get(), src.get(), 0, 0);
    box_.BlitAlpha(odd.get(), MakeUnit(4, 4, 4).get(), 0, 0);
    box_.CopyUnitRect(odd.get(), 0, 0, src.get(), {0, 0, kW, kH});
    box_.Fill(odd.get(), 1, 2, 3);
    box_.Negate(odd.get());
    box_.HLine(odd.get(), 0, 0, kW, 0);
    box_.Mosaic(odd.get(), MakeUnit(kW, kH, bpp).get(), 4);
    box_.ScrollRowWrap(odd.get(), MakeUnit(kW, kH, bpp).get(), 0, 3);
    box_.CopyMasked(odd.get(), MakeUnit(kW, kH, bpp).get(), src.get(), 0, 0);
    box_.BlendConst(odd.get(), src.get(), src.get(), 0, 0, 128, 0);
    box_.RuleWipe(odd.get(), src.get(), src.get(), MakeUnit(kW, kH, 1).get(), 256);
    box_.GrabRect(odd.get(), src.get(), {0, 0, 0, 0});
    EXPECT_EQ(odd->Memory, before);

    box_.BlitOpaque(screen_, odd.get(), 0, 0);  // into the screen
    box_.BlitDark(nullptr, odd.get(), 0, 0);
    box_.BlendConst(nullptr, odd.get(), src.get(), 0, 0, 128, 0);
    box_.CopyUnitRect(nullptr, 0, 0, odd.get(), {0, 0, kW, kH});
    EXPECT_EQ(Dirty(), kClean);
  }
  // Equal depths copy whole pixels, whatever they are.
  auto a = MakeUnit(3, 2, 1), b = MakeUnit(3, 2, 1);
  testkit::FillBytes(*a, 4);
  box_.BlitOpaque(b.get(), a.get(), 0, 0);
  EXPECT_EQ(*Px(*b, 2, 1), 4);
}

TEST_F(Compositing, OneUnitAsSourceAndDestinationDoesNothing) {
  Paint(*screen_, 12);
  const std::vector<uint8_t> before = screen_->Memory;
  box_.Blit(nullptr, nullptr, 1, 1);
  box_.BlitDark(nullptr, nullptr, 0, 0);
  box_.CopyUnitRect(nullptr, 1, 1, nullptr, {0, 0, 5, 5});
  box_.Mosaic(nullptr, nullptr, 4);
  box_.BlendConst(nullptr, screen_, screen_, 0, 0, 0, 0);
  EXPECT_EQ(screen_->Memory, before);
  EXPECT_EQ(Dirty(), kClean);
}

}  // namespace
