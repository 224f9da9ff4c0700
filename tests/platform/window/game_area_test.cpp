#include "platform/window/game_area.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(GameAreaTest, PictureFillsTheWindowWithItsAspectKeptAndCentred) {
  struct Case {
    PixelSize window;
    PixelRect area;
  };
  const Case cases[] = {
      {{800, 600}, {0, 0, 800, 600}},        // the window itself
      {{1024, 768}, {0, 0, 1024, 768}},      // same aspect: no bars
      {{1920, 1080}, {240, 0, 1440, 1080}},  // wide: bars left and right
      {{1280, 1024}, {0, 32, 1280, 960}},    // tall: bars above and below
      {{1366, 768}, {171, 0, 1024, 768}},    // odd bar widths round down on the left
      {{801, 600}, {0, 0, 800, 600}},        // one spare column stays black on the right
      {{0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitGameArea(c.window), c.area) << c.window.width << "x" << c.window.height;
  }
}

TEST(GameAreaTest, WindowPositionsMapBackToGamePixels) {
  struct Case {
    PixelSize window;
    PixelPoint in;
    PixelPoint out;
  };
  const Case cases[] = {
      {{800, 600}, {0, 0}, {0, 0}},
      {{800, 600}, {799, 599}, {799, 599}},
      {{800, 600}, {123, 456}, {123, 456}},
      {{1920, 1080}, {240, 0}, {0, 0}},          // the picture's first pixel
      {{1920, 1080}, {1679, 1079}, {799, 599}},  // and its last
      {{1920, 1080}, {960, 540}, {400, 300}},    // the centre
      {{1920, 1080}, {100, 500}, {0, 277}},      // on the left bar: the left edge
      {{1920, 1080}, {1800, 500}, {799, 277}},   // on the right bar: the right edge
      {{1280, 1024}, {640, 10}, {400, 0}},       // on the top bar
      {{1280, 1024}, {640, 1023}, {400, 599}},   // on the bottom bar
      {{1024, 768}, {1023, 767}, {799, 599}},
      {{1600, 1200}, {3, 3}, {1, 1}},     // twice the size: pixel pairs
      {{800, 600}, {-5, 700}, {0, 599}},  // outside the window (a drag)
      {{0, 0}, {10, 10}, {0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowToGame(c.in.x, c.in.y, c.window), c.out)
        << c.window.width << "x" << c.window.height << " at " << c.in.x << "," << c.in.y;
  }
}

}  // namespace
}  // namespace platform
