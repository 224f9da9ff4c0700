// The strip wipes: strips of the new picture in "Work" copied to the screen, a few a frame,
// until it is all revealed.
#include "scenario/transitions/strip_wipes.h"

#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

namespace {

// Copies the w x h area of "Work" at (x, y) to the same place on the screen.
void Reveal(TScnPlay& p, int x, int y, int w, int h) {
  // The strips counted back from the bottom or right edge run below 0 at the end of a wipe, as in
  // RowWipe when wipePos equals the height; such strips are dropped.
  if (x < 0 || y < 0) return;
  p.box.CopyUnitRect(nullptr, x, y, p.workSurface, {x, y, w, h});
}

}  // namespace

namespace transitions {

// The pace is ignored: ColumnWipe and BlindsWipe read skipMode themselves in each frame, and the
// other wipes run at one speed.
void PrepareStripWipe(TScnPlay& p, TTransitionPace) {
  p.wipePos = 0;
}

// With an even height the rows from the top are the even ones and those from the bottom the odd
// ones, so the two sets interlock and both must cross the whole screen before the end.
void RowWipe(TScnPlay& p) {
  const int H = p.screenHeight, W = p.screenWidth;
  if (H < p.wipePos) return p.EndTransition();
  for (int k = 0; k < 10; ++k) {
    Reveal(p, 0, p.wipePos + 2 * k, W, 1);
    Reveal(p, 0, H - 1 - p.wipePos - 2 * k, W, 1);
  }
  p.wipePos += 20;
}

void ColumnWipe(TScnPlay& p) {
  // Skipping spaces the columns 4 apart instead of 2, which leaves gaps; EndTransition fills them
  // when it shows the whole picture.
  const int W = p.screenWidth, H = p.screenHeight, c = p.skipMode ? 4 : 2;
  if (W < p.wipePos) return p.EndTransition();
  for (int k = 0; k < 10; ++k) {
    Reveal(p, p.wipePos + k * c, 0, 1, H);
    Reveal(p, W - 1 - p.wipePos - k * c, 0, 1, H);
  }
  p.wipePos += 10 * c;
}

// Both modes have 12 blinds in progress (24 / 2 or 48 / 4). The blind k places ahead of wipePos is
// revealed b - k * c wide, so as wipePos advances by one blind a frame, it widens by c. In normal
// mode the blind at x = 264 gets 2 columns in the first frame, 4 in the next, and its full 24 when
// wipePos reaches it.
void BlindsWipe(TScnPlay& p) {
  const int W = p.screenWidth, H = p.screenHeight;
  const int b = p.skipMode ? 48 : 24, c = p.skipMode ? 4 : 2;
  if (p.wipePos >= W) return p.EndTransition();
  for (int k = 0; k < b / c; ++k) {
    const int x = p.wipePos + k * b;
    if (x >= W) break;
    Reveal(p, x, 0, b - k * c, H);
  }
  p.wipePos += b;
}

void BandWipe(TScnPlay& p) {
  const int W = p.screenWidth, H = p.screenHeight;
  if (p.wipePos >= H) return p.EndTransition();
  for (int k = 0; k < 10; ++k) {
    const int y = p.wipePos + 20 * k;
    if (y >= H) break;
    Reveal(p, 0, y, W, 20 - 2 * k);
  }
  // The first two bands cover 20 + 18 = 38 rows without a gap, so an advance of 24 leaves no
  // unrevealed row behind.
  p.wipePos += 24;
}

void WipeDown(TScnPlay& p) {
  if (p.wipePos >= p.screenHeight) return p.EndTransition();
  Reveal(p, 0, p.wipePos, p.screenWidth, 20);
  p.wipePos += 20;
}

void WipeUp(TScnPlay& p) {
  // The advance comes first because the strip starts wipePos above the bottom edge. A remainder of
  // less than 20 rows is not drawn as a strip: at a height of 470 the last 10 rows appear through
  // EndTransition.
  p.wipePos += 20;
  if (p.screenHeight < p.wipePos) return p.EndTransition();
  Reveal(p, 0, p.screenHeight - p.wipePos, p.screenWidth, 20);
}

void WipeRight(TScnPlay& p) {
  if (p.wipePos >= p.screenWidth) return p.EndTransition();
  Reveal(p, p.wipePos, 0, 20, p.screenHeight);
  p.wipePos += 20;
}

void WipeLeft(TScnPlay& p) {
  p.wipePos += 20;
  if (p.screenWidth < p.wipePos) return p.EndTransition();
  Reveal(p, p.screenWidth - p.wipePos, 0, 20, p.screenHeight);
}

}  // namespace transitions
