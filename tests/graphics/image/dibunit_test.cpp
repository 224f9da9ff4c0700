/*
 * Builds units in memory, with no file involved, and checks how Create lays out the pixels and how
 * the row, clone and dirty rectangle calls use that layout. Paint writes each pixel's own
 * coordinates into its bytes, so a scaled copy shows which source row and column it took. Rows are
 * addressed through RowAt because they are stored bottom row first.
 */
#include "graphics/image/dibunit.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills a 24-bit unit so that pixel (x, y) reads B = x, G = y, R = 7.
void Paint(TDIBUnit& u) {
  for (int y = 0; y < u.Height; ++y)
    for (int x = 0; x < u.Width; ++x) {
      uint8_t* p = u.RowAt(y) + static_cast<std::ptrdiff_t>(x) * 3;
      p[0] = static_cast<uint8_t>(x);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 7;
    }
}

TEST(DIBUnit, CreateMakesA24BitBlackUnitOnce) {
  TDIBUnit u;
  EXPECT_EQ(u.Width, 0);
  EXPECT_TRUE(u.DirtyRect.IsEmpty());
  u.Create(5, 3, 3);  // the save panel's bits: still 24-bit
  EXPECT_EQ(u.Width, 5);
  EXPECT_EQ(u.Height, 3);
  EXPECT_EQ(u.BytesPerPixel, 3);
  // A row of 5 pixels takes 15 bytes and is padded to a multiple of 4, giving 16. Three such rows
  // make the 48 bytes of SizeImage.
  EXPECT_EQ(u.Stride, 16);
  EXPECT_EQ(u.BitCount(), 24);
  EXPECT_EQ(u.Info.Header.SizeImage, 48u);
  EXPECT_TRUE(u.Loaded);
  EXPECT_FALSE(u.DC);
  EXPECT_GE(u.Memory.size(), 48u + 16u);  // a spare row of slack
  for (std::size_t i = 0; i < u.PixelBytes(); ++i) ASSERT_EQ(u.Pixels[i], 0);

  // The marker byte shows that the second Create neither reallocates nor clears the pixels.
  u.Pixels[0] = 9;
  u.Create(10, 10, 24);  // a unit with pixels keeps them
  EXPECT_EQ(u.Width, 5);
  EXPECT_EQ(u.Pixels[0], 9);
}

TEST(DIBUnit, UseDCOnlyBeforeThePixels) {
  TDIBUnit u;
  u.SetUseDC(true);
  u.Create(4, 4, 24);
  EXPECT_TRUE(u.DC);
  // Once pixels exist the switch is ignored, so UseDC stays true.
  u.SetUseDC(false);
  EXPECT_TRUE(u.UseDC);
  auto copy = u.Clone();
  EXPECT_TRUE(copy->DC);  // a DC unit's clone gets its own
}

TEST(DIBUnit, RowAtCountsFromTheTopAndClamps) {
  TDIBUnit u;
  u.Create(2, 4, 24);
  EXPECT_EQ(u.RowAt(0),
            u.Pixels + 3 * static_cast<std::ptrdiff_t>(u.Stride));  // the top row is stored last
  EXPECT_EQ(u.RowAt(3), u.Pixels);
  EXPECT_EQ(u.RowAt(-5), u.RowAt(0));
  EXPECT_EQ(u.RowAt(u.Height + 3), u.RowAt(3));
  TDIBUnit empty;
  EXPECT_EQ(empty.RowAt(0), nullptr);
}

TEST(DIBUnit, OpaqueTest) {
  TDIBUnit rgb;
  rgb.Create(3, 2, 24);
  // Without alpha, only x decides: y = 100 is far outside a height of 2 and still counts as
  // opaque.
  EXPECT_TRUE(rgb.IsOpaqueAt(0, 100));
  EXPECT_TRUE(rgb.IsOpaqueAt(2, -100));
  EXPECT_FALSE(rgb.IsOpaqueAt(3, 0));
  EXPECT_FALSE(rgb.IsOpaqueAt(-1, 0));
  EXPECT_FALSE(TDIBUnit().IsOpaqueAt(0, 0));
}

TEST(DIBUnit, CloneCopiesPixelsAndFlagsButNotNames) {
  TDIBUnit u;
  u.Create(3, 2, 24);
  Paint(u);
  u.Name = "BG";
  u.Tag = "tag";
  u.HotX = 4;
  u.HotY = -2;
  auto c = u.Clone();
  EXPECT_EQ(c->Width, 3);
  EXPECT_EQ(c->Stride, u.Stride);
  EXPECT_EQ(c->HotX, 4);
  EXPECT_EQ(c->HotY, -2);
  EXPECT_TRUE(c->Loaded);
  EXPECT_EQ(c->Name, "");
  EXPECT_EQ(c->Tag, "");
  EXPECT_NE(c->Pixels, u.Pixels);
  EXPECT_EQ(std::memcmp(c->Pixels, u.Pixels, u.PixelBytes()), 0);
}

TEST(DIBUnit, CloneScaledPicksNearestRowsAndColumns) {
  TDIBUnit u;
  u.Create(4, 4, 24);
  Paint(u);
  struct Case {
    int w, h;
    std::vector<int> rows;  // source row of each destination row
    std::vector<int> cols;
  };
  // The expected rows fit (j + 1) * 4 / h, limited to 3: for h = 3 that is 1, 2 and 4 cut to 3.
  // Columns fit k * 4 / w.
  const std::vector<Case> cases = {
      {4, 4, {1, 2, 3, 3}, {0, 1, 2, 3}},  // same size: one row up, the last repeated
      {2, 2, {2, 3}, {0, 2}},
      {8, 3, {1, 2, 3}, {0, 0, 1, 1, 2, 2, 3, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    auto s = u.CloneScaled(c.w, c.h);
    ASSERT_EQ(s->Width, c.w);
    ASSERT_EQ(s->Height, c.h);
    EXPECT_EQ(s->Info.Header.Width, c.w);
    for (int j = 0; j < c.h; ++j)
      for (int k = 0; k < c.w; ++k) {
        const uint8_t* p = s->RowAt(j) + static_cast<std::ptrdiff_t>(k) * 3;
        EXPECT_EQ(p[1], c.rows[j]) << "row " << j;
        EXPECT_EQ(p[0], c.cols[k]) << "column " << k;
      }
  }
  // A zero size gives back an empty unit, not a null pointer.
  EXPECT_EQ(u.CloneScaled(0, 5)->Width, 0);
}

TEST(DIBUnit, DirtyRectangle) {
  TDIBUnit u;
  u.AddDirtyRect(100, 50, 10, 10);
  // Right and bottom are inclusive: 100 + 10 - 1 = 109.
  EXPECT_EQ(u.DirtyRect, (TDirtyRect{100, 50, 109, 59}));
  u.AddDirtyBounds({90, 55, 120, 58});
  // The union takes the smaller left and top and the larger right and bottom, so 50 and 59 survive
  // from the first rectangle.
  EXPECT_EQ(u.DirtyRect, (TDirtyRect{90, 50, 120, 59}));
  u.ResetDirtyRect();
  // The empty rectangle is inverted, so the next union takes its edges from the added one.
  EXPECT_EQ(u.DirtyRect, (TDirtyRect{2000, 2000, 0, 0}));
}

}  // namespace
