// The end of a frame: the host's overlay and presentation hooks put the back buffer on
// screen, and the dirty rectangle they saw is kept to tell when the next frame changed it.
#include "graphics/engine/dibbox.h"
#include "scenario/core/scnplay.h"

void TScnPlay::Present() {
  if (redrawNotify) {
    OnRedrawOverlay.Fire(this);
    redrawNotify = false;
  }
  OnBeforePresent.Fire(this);
  OnPresent.Fire(this);
  dirty = false;
  if (box.BackBuffer) presentedRect = box.BackBuffer->DirtyRect;
}

void TScnPlay::PresentChanges() {
  if (dirty || (box.BackBuffer && box.BackBuffer->DirtyRect != presentedRect)) Present();
}
