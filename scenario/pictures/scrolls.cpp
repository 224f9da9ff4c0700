// The background scroll of '.42' (play state 4) and the stripe reveal of an image-bank
// picture (play state 14), one step a frame.
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

namespace {

// Moves pos by step toward target; at or past the target it stops there for good.
void ScrollAxis(int16_t& pos, int32_t& step, int32_t target) {
  if (step == 0) return;
  const int32_t next = pos + step;
  if ((step < 0 && next < target) || (step > 0 && next > target)) {
    pos = static_cast<int16_t>(target);
    step = 0;
  } else {
    pos = static_cast<int16_t>(next);
  }
}

constexpr int kStripeWidth = 16;
constexpr int kStripesAFrame = 15;

}  // namespace

void TScnPlay::StepLayerScroll() {
  int32_t& step_x = scrollStep[2];
  int32_t& step_y = scrollStep[3];
  if (step_x == 0 && step_y == 0) {
    box.Blit(workSurface, nullptr, 0, 0);
    box.Blit(bgSurface, nullptr, 0, 0);
    OnWindowShown.Fire(windowShown);
    playState = savedState;
    return;
  }
  TDIBUnit* background = layerUnits[0];
  if (!background) {
    playState = savedState;
    return;
  }
  tagLAYERREC& record = scnState.layers[0];
  ScrollAxis(record.x, step_x, scrollStep[0]);
  ScrollAxis(record.y, step_y, scrollStep[1]);
  box.Blit(nullptr, background, record.x + background->HotX, record.y + background->HotY);
  dirty = true;
}

void TScnPlay::StepStripeScroll() {
  TDIBUnit* unit = stripeUnit.get();
  if (!unit || stripeDirection != 'H') {
    playState = psRunScript;
    return;
  }
  if (unit->Width <= wipePos) {
    playState = savedState;
    return;
  }
  // Each 16-pixel column widens by a pixel a frame over the 15 frames before its own.
  TRect source{wipePos, 0, kStripeWidth, unit->Height};
  int x = unit->HotX + wipePos;
  for (int i = 0; i < kStripesAFrame; ++i) {
    box.CopyUnitRect(nullptr, x, unit->HotY, unit, source);
    source.Left += kStripeWidth;
    x += kStripeWidth;
    if (source.Left >= unit->Width) break;
    --source.Right;
  }
  dirty = true;
  wipePos += kStripeWidth;
}
