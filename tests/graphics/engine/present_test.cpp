/*
 * Checks which part of the back buffer reaches the screen, using a presenter that records the
 * areas and pixels it is given. Draws grow the buffer's dirty rectangle; PresentDirty shows that
 * area and empties it, while PresentAll shows a whole unit and leaves the rectangle untouched.
 */
#include <gtest/gtest.h>

#include "graphics/engine/dibbox.h"
#include "platform/headless_presenter.h"

namespace {

using Area = platform::HeadlessPresenter::Area;

class PresentTest : public ::testing::Test {
 protected:
  void SetUp() override { box_.CreateScreen(800, 600); }
  TDIBBox box_;
  platform::HeadlessPresenter screen_{800, 600};
};

TEST_F(PresentTest, DirtyRectangles) {
  struct Case {
    const char* what;
    TRect grow;  // corners as the clipped draws record them
    Area shown;
  };
  // The width is counted before the left edge is clamped: for x from -5 to 10 it is 10 - (-5) + 1
  // = 16, shown from 0. At the right edge, 790 to 800 counts 11 and is cut to the 10 columns left.
  const std::vector<Case> cases = {
      // A clipped 10 x 10 draw at (100, 50) records exclusive right and bottom edges, and
      // presentation counts them inclusive: 11 x 11.
      {"10 x 10 draw at (100, 50)", {100, 50, 110, 60}, {100, 50, 11, 11}},
      {"negative min x starts at 0", {-5, 10, 10, 20}, {0, 10, 16, 11}},
      {"draw reaching the right and bottom edges is cut to the buffer",
       {790, 590, 800, 600},
       {790, 590, 10, 10}},
      {"whole screen drawn", {0, 0, 800, 600}, {0, 0, 800, 600}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    screen_.ClearAreas();
    box_.BackBuffer->AddDirtyBounds(c.grow);
    box_.PresentDirty(screen_);
    ASSERT_EQ(screen_.areas().size(), 1u);
    EXPECT_EQ(screen_.areas()[0], c.shown);
    EXPECT_TRUE(box_.BackBuffer->DirtyRect.IsEmpty());
  }
}

// Covers both an empty dirty rectangle and a box without a back buffer, where even PresentAll has
// no unit to fall back on.
TEST_F(PresentTest, NothingDrawnPresentsNothing) {
  box_.PresentDirty(screen_);
  EXPECT_TRUE(screen_.areas().empty());
  TDIBBox no_screen;
  no_screen.PresentDirty(screen_);
  no_screen.PresentAll(screen_, nullptr);
  EXPECT_TRUE(screen_.areas().empty());
}

TEST_F(PresentTest, ShowsThePictureTopDownAndOnlyTheDirtyArea) {
  TDIBUnit& buffer = *box_.BackBuffer;
  auto put = [&](int x, int y, uint8_t b, uint8_t g, uint8_t r) {
    uint8_t* p = buffer.RowAt(y) + static_cast<std::ptrdiff_t>(x) * 3;
    p[0] = b;
    p[1] = g;
    p[2] = r;
  };
  put(0, 0, 0x30, 0x20, 0x10);
  put(799, 599, 0x33, 0x22, 0x11);
  put(400, 300, 1, 2, 3);
  box_.PresentAll(screen_, nullptr);
  EXPECT_EQ(screen_.areas(), (std::vector<Area>{{0, 0, 800, 600}}));
  EXPECT_EQ(screen_.PixelAt(0, 0), 0x102030u);
  EXPECT_EQ(screen_.PixelAt(799, 599), 0x112233u);
  EXPECT_TRUE(buffer.DirtyRect.IsEmpty());  // PresentAll leaves the rectangle alone

  // Both pixels change but only the first is marked dirty, so (10, 10) must still read the black
  // shown by the earlier PresentAll.
  put(400, 300, 9, 9, 9);
  put(10, 10, 9, 9, 9);
  buffer.AddDirtyRect(400, 300, 1, 1);
  box_.PresentDirty(screen_);
  EXPECT_EQ(screen_.PixelAt(400, 300), 0x090909u);
  EXPECT_EQ(screen_.PixelAt(10, 10), 0u);
}

TEST_F(PresentTest, PresentAllOfAnotherUnit) {
  TDIBUnit* small = box_.NewSurface(30, 20, "Msg");
  screen_.ClearAreas();
  box_.PresentAll(screen_, small);
  EXPECT_EQ(screen_.areas(), (std::vector<Area>{{0, 0, 30, 20}}));
}

}  // namespace
