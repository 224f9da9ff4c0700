#include "graphics/compose/device_context.h"

#include <gtest/gtest.h>

#include "tests/graphics/compose/unit_fixtures.h"

namespace {

using testkit::Bgr;
using testkit::ColourAt;
using testkit::MakeUnit;
using testkit::SetColour;

// Pixel (x, y) of the source is (x, y, 77).
std::unique_ptr<TDIBUnit> Numbered(int w, int h, int bpp = 3) {
  auto u = MakeUnit(w, h, bpp);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      SetColour(*u, x, y, {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77});
  return u;
}

Bgr At(int x, int y) {
  return {static_cast<uint8_t>(x), static_cast<uint8_t>(y), 77};
}

TEST(StretchCopy, NearestMatchesRowsFromTheBottom) {
  // 3 source rows onto 2: the bottom row stays the bottom row, the top one is dropped.
  auto src = Numbered(2, 3);
  auto dst = MakeUnit(4, 2, 3);
  dc::StretchCopy(*dst, 0, 0, 4, 2, *src, 0, 0, 2, 3, dc::StretchMode::Nearest);
  EXPECT_EQ(ColourAt(*dst, 0, 1), At(0, 2));  // bottom
  EXPECT_EQ(ColourAt(*dst, 0, 0), At(0, 1));
  EXPECT_EQ(ColourAt(*dst, 1, 0), At(0, 1));  // columns doubled
  EXPECT_EQ(ColourAt(*dst, 2, 0), At(1, 1));
  EXPECT_EQ(ColourAt(*dst, 3, 1), At(1, 2));
}

TEST(StretchCopy, SourceAreaIsCountedFromTheBottom) {
  // The 2 x 2 area whose lower-left corner is (1, 1) from the bottom of a 4 x 4 picture
  // covers the top-down rows 1 and 2.
  auto src = Numbered(4, 4);
  auto dst = MakeUnit(6, 5, 4);
  testkit::FillBytes(*dst, 9);
  dc::StretchCopy(*dst, 1, 1, 2, 2, *src, 1, 1, 2, 2, dc::StretchMode::Nearest);
  EXPECT_EQ(ColourAt(*dst, 1, 1), At(1, 1));
  EXPECT_EQ(ColourAt(*dst, 2, 2), At(2, 2));
  EXPECT_EQ(testkit::Px(*dst, 2, 2)[3], 9);         // the fourth byte stays
  EXPECT_EQ(ColourAt(*dst, 0, 1), (Bgr{9, 9, 9}));  // outside the area
  EXPECT_EQ(ColourAt(*dst, 3, 3), (Bgr{9, 9, 9}));

  // Parts outside either unit are dropped: the destination is cut, missing source pixels
  // leave the destination as it was.
  dc::StretchCopy(*dst, -1, 3, 3, 2, *src, 2, -1, 3, 2, dc::StretchMode::Nearest);
  EXPECT_EQ(ColourAt(*dst, 0, 3), At(3, 3));
  EXPECT_EQ(ColourAt(*dst, 1, 3), (Bgr{9, 9, 9}));  // source column 4 does not exist
  EXPECT_EQ(ColourAt(*dst, 0, 4), (Bgr{9, 9, 9}));  // source row -1 does not exist
}

TEST(StretchCopy, HalftoneAveragesForTheSaveThumbnail) {
  auto screen = MakeUnit(800, 600, 3);
  testkit::FillRandom(*screen, 5);
  auto thumb = MakeUnit(160, 120, 3);
  dc::StretchCopy(*thumb, 0, 0, 160, 120, *screen, 0, 0, 800, 600, dc::StretchMode::Halftone);
  for (int ty = 0; ty < 120; ++ty)
    for (int tx = 0; tx < 160; ++tx) {
      unsigned sum[3] = {};
      for (int y = 5 * ty; y < 5 * ty + 5; ++y)
        for (int x = 5 * tx; x < 5 * tx + 5; ++x)
          for (int c = 0; c < 3; ++c) sum[c] += ColourAt(*screen, x, y)[c];
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(ColourAt(*thumb, tx, ty)[c], (sum[c] + 12) / 25) << tx << ", " << ty;
    }
}

TEST(StretchCopy, NothingForEmptyAreasOrOneUnit) {
  auto src = Numbered(4, 4);
  auto dst = MakeUnit(4, 4, 3);
  dc::StretchCopy(*dst, 0, 0, 0, 4, *src, 0, 0, 4, 4, dc::StretchMode::Nearest);
  dc::StretchCopy(*dst, 0, 0, 4, 4, *src, 0, 0, 4, -4, dc::StretchMode::Nearest);
  dc::StretchCopy(*src, 0, 0, 4, 4, *src, 0, 0, 2, 2, dc::StretchMode::Nearest);
  EXPECT_EQ(dst->Memory, std::vector<uint8_t>(dst->Memory.size(), 0));
  EXPECT_EQ(ColourAt(*src, 3, 3), At(3, 3));
}

}  // namespace
