// One frame of the running transition (play state 3), by effect number. Each routine
// advances its counters, ends the transition when its end holds (drawing nothing else), or
// draws the frame.
#include <algorithm>
#include <cstdint>

#include "graphics/compose/device_context.h"
#include "graphics/engine/dibbox.h"
#include "platform/random.h"
#include "scenario/core/scnplay.h"
#include "scenario/transitions/scaled_blit.h"

namespace {

// The level has reached its end, in the direction of the step.
bool Reached(const TScnPlay& p) {
  return (p.fadeStep > 0 && p.fadeLevel >= p.fadeTo) ||
         (p.fadeStep <= 0 && p.fadeLevel <= p.fadeTo);
}

void WholeScreenDirty(TScnPlay& p) {
  p.box.BackBuffer->AddDirtyBounds({0, 0, p.screenWidth, p.screenHeight});
}

// The area of the given part (level / 256) of `from`, centred, stretched over all of `to`.
void StretchCentre(TScnPlay& p, TDIBUnit& to, const TDIBUnit& from, int level) {
  const int w = static_cast<int>(int64_t{p.screenWidth} * level / 256);
  const int h = static_cast<int>(int64_t{p.screenHeight} * level / 256);
  dc::StretchCopy(to, 0, 0, p.screenWidth, p.screenHeight, from, (p.screenWidth - w) / 2,
                  (p.screenHeight - h) / 2, w, h, dc::StretchMode::Nearest);
}

void CrossFade(TScnPlay& p) {
  if (p.fadeMode & 1) p.fadeLevel += p.fadeStep;
  if (Reached(p)) {
    p.fadeLevel = p.fadeTo;
    p.fadeMode = 3;
    p.EndTransition();
    return;
  }
  p.box.BlendConst(nullptr, p.workSurface, p.bgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

void Slide(TScnPlay& p) {  // 5: the centre of the new picture grows over the screen
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 256) return p.EndTransition();
  StretchCentre(p, *p.box.BackBuffer, *p.workSurface, p.fadeLevel);
  WholeScreenDirty(p);
}

void GrowFade(TScnPlay& p) {  // 22
  p.fadeLevel += p.fadeStep;
  p.fxCounter += p.fxCounterStep;
  // A counter that cannot grow would never end it.
  if (p.fxCounter >= 256 || p.fxCounterStep <= 0) return p.EndTransition();
  StretchCentre(p, *p.bgSurface, *p.workSurface, p.fadeLevel);
  p.box.BlendConst(nullptr, p.bgSurface, p.msgSurface, 0, 0, p.fxCounter, 3);
}

void Zoom(TScnPlay& p, bool about_own_centre) {  // 23, 24
  TDIBUnit* top = p.topLayer >= 0 && p.topLayer < static_cast<int>(p.layerUnits.size())
                      ? p.layerUnits[static_cast<std::size_t>(p.topLayer)]
                      : nullptr;
  if (!top) return p.EndTransition();
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel <= 256) {
    p.box.Blit(p.workSurface, top, top->HotX, top->HotY);
    return p.EndTransition();
  }
  const int64_t level = p.fadeLevel;
  const int sw = static_cast<int>(std::min<int64_t>(top->Width * level / 256, INT32_MAX / 8));
  const int sh = static_cast<int>(std::min<int64_t>(top->Height * level / 256, INT32_MAX / 8));
  const int w2 = p.screenWidth / 2, h2 = p.screenHeight / 2;
  int x, y;
  if (about_own_centre) {
    x = top->HotX + top->Width / 2 - sw / 2;
    y = top->HotY + top->Height / 2 - sh / 2;
  } else {
    x = static_cast<int>(w2 + (top->HotX - w2) * level / 256);
    y = static_cast<int>(h2 + (top->HotY - h2) * level / 256);
  }
  TDIBUnit* screen = p.box.BackBuffer.get();
  // An opaque picture over the whole screen hides the new one; drawing it would only cost.
  if (!transitions::ScaledCovers(*screen, *top, x, y, sw, sh))
    p.box.Blit(nullptr, p.workSurface, 0, 0);
  transitions::BlitScaled(p.box, screen, *top, x, y, sw, sh,
                          {p.zoomColumns, p.zoomRow, p.zoomRuns});
}

void DropFade(TScnPlay& p) {  // 29: the old picture slides down while the new one fades in
  p.fadeLevel += p.fadeStep;
  p.fxCounter += 16;
  if (p.fxCounter >= 256) return p.EndTransition();
  p.box.Blit(p.msgSurface, p.bgSurface, 0, p.fadeLevel);
  p.box.BlendConst(nullptr, p.workSurface, p.msgSurface, 0, 0, p.fxCounter, 3);
}

void Wave(TScnPlay& p) {  // 38: the old picture's rows wobble on a sine wave
  p.fxCounter += p.fxCounterStep;
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  for (int y = 0; y < p.screenHeight; ++y) {
    const int64_t shift =
        int64_t{p.fxTable[static_cast<std::size_t>(y % 256)]} * p.fxCounter / 4096;
    p.box.ScrollRowWrap(p.msgSurface, p.bgSurface, y, static_cast<int>(shift % p.screenWidth));
  }
  p.box.BlendConst(nullptr, p.workSurface, p.msgSurface, 0, 0, p.fadeLevel, 3);
}

void Jitter(TScnPlay& p) {  // 43: the old picture's rows shift at random
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  const int s = platform::Random15();
  for (int y = 0; y < p.screenHeight; ++y)
    p.box.ScrollRowWrap(p.msgSurface, p.bgSurface, y,
                        p.fxTable[static_cast<std::size_t>((s + y) % 64)]);
  p.box.BlendConst(nullptr, p.workSurface, p.msgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

void MosaicIn(TScnPlay& p) {  // 40: the new picture sharpens from blocks while it fades in
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  p.box.Mosaic(p.msgSurface, p.workSurface, p.fxCounter);
  p.fxCounter += p.fxCounterStep;
  p.box.BlendConst(nullptr, p.msgSurface, p.bgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

void MosaicOut(TScnPlay& p) {  // 41: the old picture coarsens, then the new one fades in
  if (p.fxCounter > 8) {
    p.fadeLevel += p.fadeStep;
    if (p.fadeLevel >= 255) return p.EndTransition();
  } else if (p.fxCounterStep <= 0) {
    return p.EndTransition();  // blocks that never grow past 8 would never start the fade
  }
  p.box.Mosaic(p.msgSurface, p.bgSurface, p.fxCounter);
  p.fxCounter += p.fxCounterStep;
  p.box.BlendConst(nullptr, p.workSurface, p.msgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

void MosaicCross(TScnPlay& p) {  // 42: both pictures in blocks, one coarsening, one sharpening
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  p.box.Mosaic(p.msgSurface, p.bgSurface, p.fxCounter);
  p.box.Mosaic(p.fadeSurface, p.workSurface, 33 - p.fxCounter);
  p.fxCounter += p.fxCounterStep;
  p.box.BlendConst(nullptr, p.fadeSurface, p.msgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

// Copies the w x h area of "Work" at (x, y) to the same place on the screen.
void Reveal(TScnPlay& p, int x, int y, int w, int h) {
  if (x < 0 || y < 0) return;
  p.box.CopyUnitRect(nullptr, x, y, p.workSurface, {x, y, w, h});
}

void RowWipe(TScnPlay& p) {  // 7: every other row, from the top and from the bottom
  const int H = p.screenHeight, W = p.screenWidth;
  if (H < p.wipePos) return p.EndTransition();
  for (int k = 0; k < 10; ++k) {
    Reveal(p, 0, p.wipePos + 2 * k, W, 1);
    Reveal(p, 0, H - 1 - p.wipePos - 2 * k, W, 1);
  }
  p.wipePos += 20;
}

void ColumnWipe(TScnPlay& p) {  // 16: columns, from the left and from the right
  const int W = p.screenWidth, H = p.screenHeight, c = p.skipMode ? 4 : 2;
  if (W < p.wipePos) return p.EndTransition();
  for (int k = 0; k < 10; ++k) {
    Reveal(p, p.wipePos + k * c, 0, 1, H);
    Reveal(p, W - 1 - p.wipePos - k * c, 0, 1, H);
  }
  p.wipePos += 10 * c;
}

void BlindsWipe(TScnPlay& p) {  // 13: each b-pixel column widens from its left edge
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

void BandWipe(TScnPlay& p) {  // 11: bands that thicken downwards
  const int W = p.screenWidth, H = p.screenHeight;
  if (p.wipePos >= H) return p.EndTransition();
  for (int k = 0; k < 10; ++k) {
    const int y = p.wipePos + 20 * k;
    if (y >= H) break;
    Reveal(p, 0, y, W, 20 - 2 * k);
  }
  p.wipePos += 24;
}

void WipeDown(TScnPlay& p) {  // 17
  if (p.wipePos >= p.screenHeight) return p.EndTransition();
  Reveal(p, 0, p.wipePos, p.screenWidth, 20);
  p.wipePos += 20;
}

void WipeUp(TScnPlay& p) {  // 18
  p.wipePos += 20;
  if (p.screenHeight < p.wipePos) return p.EndTransition();
  Reveal(p, 0, p.screenHeight - p.wipePos, p.screenWidth, 20);
}

void WipeRight(TScnPlay& p) {  // 19
  if (p.wipePos >= p.screenWidth) return p.EndTransition();
  Reveal(p, p.wipePos, 0, 20, p.screenHeight);
  p.wipePos += 20;
}

void WipeLeft(TScnPlay& p) {  // 20
  p.wipePos += 20;
  if (p.screenWidth < p.wipePos) return p.EndTransition();
  Reveal(p, p.screenWidth - p.wipePos, 0, 20, p.screenHeight);
}

// 60-63: through the "EFF" rule picture, which the loader keeps 8-bit and screen-sized.
void RuleTransition(TScnPlay& p) {
  TDIBUnit* rule = p.effUnit;
  if (!rule || rule->BytesPerPixel != 1 || rule->Width < p.screenWidth ||
      rule->Height < p.screenHeight)
    return p.EndTransition();
  p.fadeLevel += p.fadeStep;
  if (Reached(p)) return p.EndTransition();
  TDIBUnit *now = p.workSurface, *old = p.bgSurface;
  switch (p.effectNumber) {
    case 60:
      p.box.RuleWipe(nullptr, now, old, rule, p.fadeLevel);
      break;
    case 61:
      p.box.RuleWipeReverse(nullptr, now, old, rule, p.fadeLevel);
      break;
    case 62:
      p.box.RuleBlendTwin(nullptr, old, now, rule, p.fadeLevel);
      break;
    default:
      p.box.RuleBlend(nullptr, now, old, rule, p.fadeLevel);
      break;
  }
}

}  // namespace

void TScnPlay::StepTransition() {
  if (!box.BackBuffer || !workSurface || !bgSurface || !msgSurface || !fadeSurface ||
      screenWidth <= 0 || screenHeight <= 0) {
    EndTransition();
    return;
  }
  switch (effectNumber) {
    case 5:
      Slide(*this);
      break;
    case 7:
      RowWipe(*this);
      break;
    case 11:
      BandWipe(*this);
      break;
    case 13:
      BlindsWipe(*this);
      break;
    case 16:
      ColumnWipe(*this);
      break;
    case 17:
      WipeDown(*this);
      break;
    case 18:
      WipeUp(*this);
      break;
    case 19:
      WipeRight(*this);
      break;
    case 20:
      WipeLeft(*this);
      break;
    case 22:
      GrowFade(*this);
      break;
    case 23:
      Zoom(*this, false);
      break;
    case 24:
      Zoom(*this, true);
      break;
    case 29:
      DropFade(*this);
      break;
    case 38:
      Wave(*this);
      break;
    case 40:
      MosaicIn(*this);
      break;
    case 41:
      MosaicOut(*this);
      break;
    case 42:
      MosaicCross(*this);
      break;
    case 43:
      Jitter(*this);
      break;
    case 60:
    case 61:
    case 62:
    case 63:
      RuleTransition(*this);
      break;
    default:
      CrossFade(*this);
      break;
  }
  dirty = true;
}
