// The transition effects of the update op: each effect's preparation for the pace and its
// frame routine, and the table that maps the effect numbers to them. Each routine advances
// its counters, ends the transition when its end holds (drawing nothing else), or draws the
// frame.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "graphics/compose/device_context.h"
#include "graphics/engine/dibbox.h"
#include "platform/random.h"
#include "scenario/core/scnplay.h"
#include "scenario/transitions/scaled_blit.h"
#include "scenario/transitions/strip_wipes.h"
#include "scenario/transitions/transition_effect.h"

namespace {

// The value for the pace: normal, faster or skipping.
int Pick(TTransitionPace pace, int normal, int faster, int skip) {
  return pace == TTransitionPace::Normal ? normal : pace == TTransitionPace::Faster ? faster : skip;
}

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

// Numbers without an effect of their own: a quick cross-fade at any pace.
void PrepareCrossFade(TScnPlay& p, TTransitionPace) {
  p.fadeStep = 64;
  p.fadeMode = 3;
}

void PrepareCrossFadeSlow(TScnPlay& p, TTransitionPace pace) {
  p.fadeStep = Pick(pace, 16, 32, 128);
  p.fadeMode = 3;
}

void PrepareCrossFadeMedium(TScnPlay& p, TTransitionPace pace) {
  p.fadeStep = Pick(pace, 32, 64, 128);
  p.fadeMode = 3;
}

void PrepareCrossFadeQuick(TScnPlay& p, TTransitionPace pace) {
  p.fadeStep = Pick(pace, 64, 128, 128);
  p.fadeMode = 3;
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

void PrepareSlide(TScnPlay& p, TTransitionPace pace) {
  const int n = Pick(pace, 8, 6, 3);
  p.fadeFrom = p.fadeLevel = 76;
  p.fadeTo = 256;
  p.fadeStep = 180 / n;
  p.fxStepCount = n;
}

// The centre of the new picture grows over the screen.
void Slide(TScnPlay& p) {
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 256) return p.EndTransition();
  StretchCentre(p, *p.box.BackBuffer, *p.workSurface, p.fadeLevel);
  WholeScreenDirty(p);
}

void PrepareGrowFade(TScnPlay& p, TTransitionPace pace) {
  const int n = Pick(pace, 8, 6, 3);
  p.fadeFrom = p.fadeLevel = 102;
  p.fadeTo = 256;
  p.fxCounter = 0;
  p.fadeStep = 154 / n;
  p.fxCounterStep = 256 / n;
  p.fxStepCount = n;
  p.box.CopyUnit(p.msgSurface, p.bgSurface);
}

// The centre of the new picture grows while it fades in over the old one.
void GrowFade(TScnPlay& p) {
  p.fadeLevel += p.fadeStep;
  p.fxCounter += p.fxCounterStep;
  // A counter that cannot grow would never end it.
  if (p.fxCounter >= 256 || p.fxCounterStep <= 0) return p.EndTransition();
  StretchCentre(p, *p.bgSurface, *p.workSurface, p.fadeLevel);
  p.box.BlendConst(nullptr, p.bgSurface, p.msgSurface, 0, 0, p.fxCounter, 3);
}

// The zooms shrink the top layer from four times its size.
void PrepareZoom(TScnPlay& p, TTransitionPace pace) {
  const int n = Pick(pace, 16, 8, 8);
  p.fadeFrom = p.fadeLevel = 1024;
  p.fadeTo = 256;
  p.fxCounter = 0;
  p.fadeStep = -768 / n;
  p.fxStepCount = n;
}

void Zoom(TScnPlay& p, bool about_own_centre) {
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

void ZoomToScreenCentre(TScnPlay& p) {
  Zoom(p, false);
}

void ZoomAboutOwnCentre(TScnPlay& p) {
  Zoom(p, true);
}

void PrepareDropFade(TScnPlay& p, TTransitionPace pace) {
  p.fadeFrom = p.fadeLevel = p.fxCounter = 0;
  p.fadeTo = p.screenHeight;
  p.fadeStep = p.screenHeight / Pick(pace, 16, 8, 4);
  p.fxCounterStep = 16;
  p.box.CopyUnit(p.msgSurface, p.bgSurface);
}

// The old picture slides down while the new one fades in.
void DropFade(TScnPlay& p) {
  p.fadeLevel += p.fadeStep;
  p.fxCounter += 16;
  if (p.fxCounter >= 256) return p.EndTransition();
  p.box.Blit(p.msgSurface, p.bgSurface, 0, p.fadeLevel);
  p.box.BlendConst(nullptr, p.workSurface, p.msgSurface, 0, 0, p.fxCounter, 3);
}

void PrepareWave(TScnPlay& p, TTransitionPace pace) {
  p.fadeTo = 255;
  p.fadeStep = Pick(pace, 8, 8, 16);
  p.fxCounter = 8;
  p.fxCounterStep = Pick(pace, 32, 32, 64);
  for (int i = 0; i < 256; ++i)
    p.fxTable[i] = static_cast<int32_t>(std::trunc(std::sin(i * 6.283184 / 255) * 4096 + 2048));
}

// The old picture's rows wobble on a sine wave.
void Wave(TScnPlay& p) {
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

void PrepareJitter(TScnPlay& p, TTransitionPace pace) {
  p.fadeTo = 255;
  p.fadeStep = Pick(pace, 16, 32, 64);
  for (int i = 0; i < 64; ++i) p.fxTable[i] = platform::Random15() % 32 - 16;
}

// The old picture's rows shift at random.
void Jitter(TScnPlay& p) {
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  const int s = platform::Random15();
  for (int y = 0; y < p.screenHeight; ++y)
    p.box.ScrollRowWrap(p.msgSurface, p.bgSurface, y,
                        p.fxTable[static_cast<std::size_t>((s + y) % 64)]);
  p.box.BlendConst(nullptr, p.workSurface, p.msgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

void PrepareMosaicIn(TScnPlay& p, TTransitionPace pace) {
  p.fadeTo = 255;
  p.fadeStep = Pick(pace, 8, 8, 16);
  p.fxCounter = 33;
  p.fxCounterStep = Pick(pace, -1, -1, -2);
}

// The new picture sharpens from blocks while it fades in.
void MosaicIn(TScnPlay& p) {
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  p.box.Mosaic(p.msgSurface, p.workSurface, p.fxCounter);
  p.fxCounter += p.fxCounterStep;
  p.box.BlendConst(nullptr, p.msgSurface, p.bgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

// The mosaics out and across grow their blocks from 2.
void PrepareMosaicGrowing(TScnPlay& p, TTransitionPace pace) {
  p.fadeTo = 255;
  p.fadeStep = Pick(pace, 8, 8, 16);
  p.fxCounter = 2;
  p.fxCounterStep = Pick(pace, 1, 1, 2);
}

// The old picture coarsens, then the new one fades in.
void MosaicOut(TScnPlay& p) {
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

// Both pictures in blocks, one coarsening, one sharpening.
void MosaicCross(TScnPlay& p) {
  p.fadeLevel += p.fadeStep;
  if (p.fadeLevel >= 255) return p.EndTransition();
  p.box.Mosaic(p.msgSurface, p.bgSurface, p.fxCounter);
  p.box.Mosaic(p.fadeSurface, p.workSurface, 33 - p.fxCounter);
  p.fxCounter += p.fxCounterStep;
  p.box.BlendConst(nullptr, p.fadeSurface, p.msgSurface, 0, 0, p.fadeLevel, p.fadeMode);
}

// The rule transitions go from their level toward their end through the "EFF" rule picture.
void PrepareRuleWipe(TScnPlay& p, TTransitionPace pace) {
  p.fadeLevel = 0;
  p.fadeTo = 255;
  p.fadeStep = Pick(pace, 16, 32, 64);
}

void PrepareRuleWipeReverse(TScnPlay& p, TTransitionPace pace) {
  p.fadeLevel = 256;
  p.fadeTo = 0;
  p.fadeStep = Pick(pace, -16, -32, -64);
}

void PrepareRuleBlendTwin(TScnPlay& p, TTransitionPace pace) {
  p.fadeLevel = 255;
  p.fadeTo = -256;
  p.fadeStep = Pick(pace, -16, -32, -64);
}

void PrepareRuleBlend(TScnPlay& p, TTransitionPace pace) {
  p.fadeLevel = -256;
  p.fadeTo = 255;
  p.fadeStep = Pick(pace, 16, 32, 64);
}

// The rule pictures blend the two pictures as draw(screen, a, b, rule, level).
using RuleDraw = void (TDIBBox::*)(TDIBUnit*, TDIBUnit*, TDIBUnit*, TDIBUnit*, int);

// A frame of a rule transition: the level advanced and the pictures drawn through the rule,
// the new one as a (the old one when old_first). The loader keeps the rule 8-bit and
// screen-sized; any other ends the transition at once.
template <RuleDraw draw, bool old_first = false>
void RuleStep(TScnPlay& p) {
  TDIBUnit* rule = p.effUnit;
  if (!rule || rule->BytesPerPixel != 1 || rule->Width < p.screenWidth ||
      rule->Height < p.screenHeight)
    return p.EndTransition();
  p.fadeLevel += p.fadeStep;
  if (Reached(p)) return p.EndTransition();
  TDIBUnit *now = p.workSurface, *old = p.bgSurface;
  (p.box.*draw)(nullptr, old_first ? old : now, old_first ? now : old, rule, p.fadeLevel);
}

struct TEffectRow {
  TTransitionEffect effect;
  TTransitionRoutine routine;
};

using E = TTransitionEffect;
namespace tr = transitions;

constexpr TEffectRow kEffects[] = {
    {E::Slide, {PrepareSlide, Slide}},
    {E::RowWipe, {tr::PrepareStripWipe, tr::RowWipe}},
    {E::BandWipe, {tr::PrepareStripWipe, tr::BandWipe}},
    {E::BlindsWipe, {tr::PrepareStripWipe, tr::BlindsWipe}},
    {E::ColumnWipe, {tr::PrepareStripWipe, tr::ColumnWipe}},
    {E::WipeDown, {tr::PrepareStripWipe, tr::WipeDown}},
    {E::WipeUp, {tr::PrepareStripWipe, tr::WipeUp}},
    {E::WipeRight, {tr::PrepareStripWipe, tr::WipeRight}},
    {E::WipeLeft, {tr::PrepareStripWipe, tr::WipeLeft}},
    {E::GrowFade, {PrepareGrowFade, GrowFade}},
    {E::ZoomToScreenCentre, {PrepareZoom, ZoomToScreenCentre}},
    {E::ZoomAboutOwnCentre, {PrepareZoom, ZoomAboutOwnCentre}},
    {E::CrossFadeSlow, {PrepareCrossFadeSlow, CrossFade}},
    {E::CrossFadeMedium, {PrepareCrossFadeMedium, CrossFade}},
    {E::CrossFadeQuick, {PrepareCrossFadeQuick, CrossFade}},
    {E::DropFade, {PrepareDropFade, DropFade}},
    {E::Wave, {PrepareWave, Wave}},
    {E::MosaicIn, {PrepareMosaicIn, MosaicIn}},
    {E::MosaicOut, {PrepareMosaicGrowing, MosaicOut}},
    {E::MosaicCross, {PrepareMosaicGrowing, MosaicCross}},
    {E::Jitter, {PrepareJitter, Jitter}},
    {E::RuleWipe, {PrepareRuleWipe, RuleStep<&TDIBBox::RuleWipe>}},
    {E::RuleWipeReverse, {PrepareRuleWipeReverse, RuleStep<&TDIBBox::RuleWipeReverse>}},
    {E::RuleBlendTwin, {PrepareRuleBlendTwin, RuleStep<&TDIBBox::RuleBlendTwin, true>}},
    {E::RuleBlend, {PrepareRuleBlend, RuleStep<&TDIBBox::RuleBlend>}},
};

constexpr TTransitionRoutine kPlainCrossFade{PrepareCrossFade, CrossFade};

}  // namespace

const TTransitionRoutine& TransitionRoutineOf(int32_t effect_number) {
  const auto* row = std::find_if(
      std::begin(kEffects), std::end(kEffects),
      [&](const TEffectRow& r) { return static_cast<int32_t>(r.effect) == effect_number; });
  return row == std::end(kEffects) ? kPlainCrossFade : row->routine;
}

void TScnPlay::StepTransition() {
  if (!box.BackBuffer || !workSurface || !bgSurface || !msgSurface || !fadeSurface ||
      screenWidth <= 0 || screenHeight <= 0) {
    EndTransition();
    return;
  }
  TransitionRoutineOf(effectNumber).step(*this);
  dirty = true;
}
