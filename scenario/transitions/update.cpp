// The update op '~': the layers composed into "Work" and brought to the screen, at once or
// by a transition; its preparation and end, and the whole-screen transition of '.25'.
#include <algorithm>
#include <cmath>

#include "graphics/engine/dibbox.h"
#include "platform/random.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr int kLayerSlots = 8;

bool IsZoom(int effect) {
  return effect == 23 || effect == 24;
}

}  // namespace

TScnFlow TScnPlay::OpUpdate(const TScnRecord& record) {
  ExecUpdate(record);
  return TScnFlow::EndFrame;
}

void TScnPlay::ExecUpdate(const TScnRecord& record) {
  effectNumber = record.I16(0);
  const bool instant = effectNumber == 0 || transitionMode == 2 || noTransition;

  // A zoom scales the highest layer over the others, so that layer stays out of "Work".
  int left_out = -1;
  if (!instant && IsZoom(effectNumber)) {
    topLayer = -1;
    for (int slot = kLayerSlots - 1; slot >= 0 && topLayer < 0; --slot)
      if (layerUnits[slot]) topLayer = slot;
    left_out = topLayer;
  }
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
  fadeFrom = 0;
  fadeTo = 255;
  fadeStep = 64;
  fadeLevel = 0;
  fadeMode = 1;
  windowShown = false;
  windowImageShown = false;
  OnWindowShown.Fire(false);
  BeginTransition();
  savedState = psRunScript;
  playState = psTransition;
}

void TScnPlay::BeginTransition() {
  // The old picture without its text windows.
  box.Blit(nullptr, bgSurface, 0, 0);
  // Values for the normal speed, the faster one and skipping; skipping wins.
  const int speed = skipMode ? 2 : transitionMode == 1 ? 1 : 0;
  const auto pick = [speed](int normal, int faster, int skip) {
    return speed == 0 ? normal : speed == 1 ? faster : skip;
  };
  switch (effectNumber) {
    case 5: {
      const int n = pick(8, 6, 3);
      fadeFrom = fadeLevel = 76;
      fadeTo = 256;
      fadeStep = 180 / n;
      fxStepCount = n;
      break;
    }
    case 7:
    case 11:
    case 13:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
      wipePos = 0;
      break;
    case 22: {
      const int n = pick(8, 6, 3);
      fadeFrom = fadeLevel = 102;
      fadeTo = 256;
      fxCounter = 0;
      fadeStep = 154 / n;
      fxCounterStep = 256 / n;
      fxStepCount = n;
      box.CopyUnit(msgSurface, bgSurface);
      break;
    }
    case 23:
    case 24: {
      const int n = pick(16, 8, 8);
      fadeFrom = fadeLevel = 1024;
      fadeTo = 256;
      fxCounter = 0;
      fadeStep = -768 / n;
      fxStepCount = n;
      break;
    }
    case 25:
      fadeStep = pick(16, 32, 128);
      fadeMode = 3;
      break;
    case 26:
      fadeStep = pick(32, 64, 128);
      fadeMode = 3;
      break;
    case 27:
      fadeStep = pick(64, 128, 128);
      fadeMode = 3;
      break;
    case 29:
      fadeFrom = fadeLevel = fxCounter = 0;
      fadeTo = screenHeight;
      fadeStep = screenHeight / pick(16, 8, 4);
      fxCounterStep = 16;
      box.CopyUnit(msgSurface, bgSurface);
      break;
    case 38:
      fadeTo = 255;
      fadeStep = pick(8, 8, 16);
      fxCounter = 8;
      fxCounterStep = pick(32, 32, 64);
      for (int i = 0; i < 256; ++i)
        fxTable[i] = static_cast<int32_t>(std::trunc(std::sin(i * 6.283184 / 255) * 4096 + 2048));
      break;
    case 40:
      fadeTo = 255;
      fadeStep = pick(8, 8, 16);
      fxCounter = 33;
      fxCounterStep = pick(-1, -1, -2);
      break;
    case 41:
    case 42:
      fadeTo = 255;
      fadeStep = pick(8, 8, 16);
      fxCounter = 2;
      fxCounterStep = pick(1, 1, 2);
      break;
    case 43:
      fadeTo = 255;
      fadeStep = pick(16, 32, 64);
      for (int i = 0; i < 64; ++i) fxTable[i] = platform::Random15() % 32 - 16;
      break;
    case 60:
      fadeLevel = 0;
      fadeTo = 255;
      fadeStep = pick(16, 32, 64);
      break;
    case 61:
      fadeLevel = 256;
      fadeTo = 0;
      fadeStep = pick(-16, -32, -64);
      break;
    case 62:
      fadeLevel = 255;
      fadeTo = -256;
      fadeStep = pick(-16, -32, -64);
      break;
    case 63:
      fadeLevel = -256;
      fadeTo = 255;
      fadeStep = pick(16, 32, 64);
      break;
    default:
      fadeStep = 64;
      fadeMode = 3;
      break;
  }
}

void TScnPlay::EndTransition() {
  box.CopyUnit(bgSurface, workSurface);
  box.Blit(nullptr, bgSurface, 0, 0);
  dirty = true;
  playState = disableUnseenItems ? psIdle : savedState;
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
  // The count may come from a save file: only records of the array are touched.
  const int32_t count = std::clamp(scnState.windowCount, 0, int32_t{tagSCNSTATE::kWindows});
  for (int32_t i = 0; i < count; ++i) {
    scnState.windows[i].flags &= ~1u;
    scnState.windows[i].faceName[0] = '\0';
  }
  windowShown = false;
}
