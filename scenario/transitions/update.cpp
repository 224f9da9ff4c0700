// The update op '~': the layers composed into "Work" and brought to the screen, at once or
// by a transition; its preparation and end, and the whole-screen transition of '.25'.
#include <algorithm>

#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"
#include "scenario/transitions/transition_effect.h"

namespace {

constexpr int kLayerSlots = tagSCNSTATE::kPictureLayers;

bool IsZoom(int32_t effect) {
  return effect == static_cast<int32_t>(TTransitionEffect::ZoomToScreenCentre) ||
         effect == static_cast<int32_t>(TTransitionEffect::ZoomAboutOwnCentre);
}

}  // namespace

TScnFlow TScnPlay::OpUpdate(const TScnRecord& record) {
  ExecUpdate(record);
  return TScnFlow::EndFrame;
}

// Composes the layers, then either shows the result and goes straight on, or sets up a transition
// and leaves the play state at psTransition; the effect's step routine then calls EndTransition
// when it is done.
void TScnPlay::ExecUpdate(const TScnRecord& record) {
  effectNumber = record.I16(0);
  const bool instant = effectNumber == 0 || transitionMode == 2 || noTransition;

  // A zoom scales the highest layer over the others, so that layer stays out of "Work".
  int left_out = -1;
  // The Zoom routine draws topLayer itself and puts it into "Work" just before it ends. If no slot
  // is filled, topLayer stays -1 and Zoom ends at once. An instant update leaves nothing out, as
  // no zoom would add the layer later.
  if (!instant && IsZoom(effectNumber)) {
    topLayer = -1;
    for (int slot = kLayerSlots - 1; slot >= 0 && topLayer < 0; --slot)
      if (layerUnits[slot]) topLayer = slot;
    left_out = topLayer;
  }
  // Slots are drawn in ascending order, so a higher slot covers a lower one.
  for (int slot = 0; slot < kLayerSlots; ++slot) {
    TDIBUnit* unit = layerUnits[slot];
    if (!unit || slot == left_out) continue;
    const tagLAYERREC& layer = scnState.layers[slot];
    box.Blit(workSurface, unit, layer.x + unit->HotX, layer.y + unit->HotY);
  }

  if (instant) {
    box.Blit(bgSurface, workSurface, 0, 0);
    box.Blit(nullptr, bgSurface, 0, 0);
    if (noWindowMode) RenderWindowText();
    dirty = true;
    windowShown = false;
    windowImageShown = false;
    OnWindowShown.Fire(false);
    playState = disableUnseenItems ? psIdle : psRunScript;
    return;
  }
  // These defaults must be set before BeginTransition, whose preparation overwrites just what its
  // effect needs changed. Wave, for instance, relies on the level of 0 set here, and Jitter on the
  // fade mode.
  fadeFrom = 0;
  fadeTo = 255;
  fadeStep = 64;
  fadeLevel = 0;
  fadeMode = 1;
  windowShown = false;
  windowImageShown = false;
  OnWindowShown.Fire(false);
  BeginTransition();
  // EndTransition returns to this state unless disableUnseenItems sends it to psIdle.
  savedState = psRunScript;
  playState = psTransition;
}

void TScnPlay::BeginTransition() {
  // The old picture without its text windows.
  box.Blit(nullptr, bgSurface, 0, 0);
  const TTransitionPace pace = skipMode              ? TTransitionPace::Skip
                               : transitionMode == 1 ? TTransitionPace::Faster
                                                     : TTransitionPace::Normal;
  // The preparation runs last because it may copy "Bg" or replace the defaults of the counters.
  TransitionRoutineOf(effectNumber).prepare(*this, pace);
}

// Makes "Work" the new "Bg" and shows it whole, so whatever the last frame left unrevealed or half
// blended is completed here. An effect that keeps something out of "Work" has to add it before
// calling this.
void TScnPlay::EndTransition() {
  box.CopyUnit(bgSurface, workSurface);
  box.Blit(nullptr, bgSurface, 0, 0);
  dirty = true;
  playState = disableUnseenItems ? psIdle : savedState;
  // A requested redraw wins over the noWindowMode branch and is cleared once served, so it applies
  // to one transition.
  if (redrawAfterTransition) {
    CloseSubWindow();
    RenderWindowText();
    redrawAfterTransition = false;
  } else if (noWindowMode) {
    RenderWindowText();
    windowShown = true;
    redrawNotify = true;
    OnMainWindowChanged.Fire(this);
    OnScenarioLoaded.Ask(0, currentFile);
    HitTest(mouseX, mouseY);
  }
}

// Composes no layers: "Work" must already hold the new picture. The effect number is not set here
// either, and no preparation is run, so the step routine starts from the counters below.
void TScnPlay::WholeScreenTransition() {
  if (transitionMode == 2 || noTransition) {
    box.CopyUnit(bgSurface, workSurface);
    box.Blit(nullptr, bgSurface, 0, 0);
    CloseSubWindow();
    RenderWindowText();
    dirty = true;
    windowShown = false;
    windowImageShown = false;
    OnWindowShown.Fire(false);
    redrawAfterTransition = false;
    playState = psRunScript;
    return;
  }
  fadeFrom = 0;
  fadeTo = 255;
  // In the plain cross-fade a step of 8 blends at levels 8, 16 ... 248, which is 31 frames, and
  // ends at 256; a step of 64 blends at 64, 128 and 192 and then ends.
  fadeStep = transitionMode == 1 ? 64 : 8;
  fadeLevel = 0;
  fadeMode = 1;
  windowShown = false;
  windowImageShown = false;
  OnWindowShown.Fire(false);
  savedState = psRunScript;
  playState = psTransition;
}

void TScnPlay::HideWindowRecords() {
  UnmarkWindowsShown(/*forget_faces=*/true);
  windowShown = false;
}
