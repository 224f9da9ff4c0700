// Showing the message window for a page: the window image over "Bg", the screen kept under
// it, the darkened screen of a layout without image, the name plate; hiding and showing it
// again with the right button.
#include "graphics/anim/soanm.h"
#include "graphics/bank/mbf.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "platform/game_strings.h"
#include "scenario/core/scnplay.h"

// A 4-byte picture is blended with "Bg", not with what the screen shows, so drawing the window
// again does not add to its earlier image. Other depths are copied as they are.
void TScnPlay::CompositeOverBg(TDIBUnit* picture, int x, int y) {
  if (!picture) return;
  if (picture->BytesPerPixel == 4)
    box.BlitAlphaOver(nullptr, bgSurface, picture, x, y);
  else
    box.Blit(nullptr, picture, x, y);
}

void TScnPlay::RestoreFromBg(TDIBUnit* mask, int x, int y) {
  if (mask && bgSurface) box.CopyMasked(nullptr, bgSurface, mask, x, y);
}

// Starts a page in one of three ways: a darkened screen without a window image, a redraw of the
// image when this record is already marked shown, or a full opening.
void TScnPlay::ShowWindowForText(tagWINDOWREC* record) {
  if (!record) return;
  ClearLinks();
  if (noWindowMode) {
    // "Msg" is taken after darkening and before any text, so erasing from it brings back the dark
    // screen without letters.
    box.BlitDark(nullptr, bgSurface, 0, 0);
    box.CopyUnit(msgSurface, nullptr);
    box.EraseSource = msgSurface;
    OnScenarioLoaded.Ask(0, currentFile);
    windowShown = true;
    NotifySkipChanged();
    HitTest(mouseX, mouseY);
  } else if (record->flags & tagWINDOWREC::kShownForPage) {
    RedrawWindowImage();
  } else {
    OpenMessageWindow();
    NotifySkipChanged();
  }
  currentSpeed = autoMode ? autoTextSpeed : textSpeed;
  // The mark sends later calls to the short redraw until UnmarkWindowsShown clears it. With
  // textCount and writePos at 0, KeepInPage writes the new page from the start of the field.
  record->flags = (record->flags & ~tagWINDOWREC::kPageEndReached) | tagWINDOWREC::kShownForPage;
  record->textCount = 0;
  record->writePos = 0;
  if (tagTXTLAYOUT* layout = LayoutOf(record)) {
    layout->Line = 0;
    layout->Column = 0;
  }
}

void TScnPlay::OpenMessageWindow() {
  tagTXTLAYOUT* layout = currentLayout;
  if (!layout) return;
  box.TextColour = 15;
  TDIBUnit* frame = layout->Frame;
  // The raw copy replaces the whole surface, so text of the page before does not stay on it.
  if (layout->Surface && frame) box.CopyUnitRaw(layout->Surface.get(), frame);
  if (frame) {
    CompositeOverBg(frame, layout->FrameX, layout->FrameY);
    if (winUnit && (winUnit->Width != frame->Width || winUnit->Height != frame->Height)) {
      box.DeleteSurface(winUnit);
      winUnit = nullptr;
    }
    if (!winUnit) winUnit = box.NewSurface(frame->Width, frame->Height, "WinUnit");
    // The rectangle here is x, y, width, height, not edges as in Bounds. A 600 x 150 frame at (20,
    // 400) gives {20, 400, 600, 150}, and the hot spot (20, 400) records where the copy belongs.
    // It is taken after compositing, so it includes the background under the window.
    box.CopyUnitRect(winUnit, 0, 0, nullptr,
                     TRect{layout->FrameX, layout->FrameY, frame->Width, frame->Height});
    winUnit->HotX = layout->FrameX;
    winUnit->HotY = layout->FrameY;
    windowImageShown = true;
    OnWindowDrawn.Fire(this);
    NotifySkipChanged();
    box.GrabRect(SizeWinSurface(layout), nullptr, layout->Bounds);
    windowShown = true;
    redrawNotify = true;
    OnWindowShown.Fire(windowShown);
  } else {
    // When a window is already up, darkening its area is enough; otherwise the whole screen is
    // darkened. Both start from "Bg", so the darkness does not build up from page to page.
    if (windowShown) {
      const TRect& b = layout->Bounds;
      box.BlitDarkRect(nullptr, bgSurface, TRect{b.Left, b.Top, b.Right - 1, b.Bottom - 1});
    } else {
      box.BlitDark(nullptr, bgSurface, 0, 0);
    }
    box.CopyUnit(msgSurface, nullptr);
    box.EraseSource = msgSurface;
  }
  if (!noWindowMode) {
    if (TMBF* plates = NamePlateBank()) {
      // With no speaker, the clear plate is drawn in place of a name. A speaker without a plate in
      // the bank draws nothing.
      if (layout->Speaker.empty()) {
        if (auto clear = plates->FindUnit(platform::texts::NamePlateClear()))
          CompositeOverBg(clear.get(), clear->HotX, clear->HotY);
      } else if (auto plate = plates->FindUnit(layout->Speaker)) {
        box.Blit(nullptr, plate.get(), plate->HotX, plate->HotY);
      }
    }
  }
  // The branch without an image has not set this yet.
  windowShown = true;
  OnWindowShown.Fire(true);
  dirty = true;
}

void TScnPlay::RedrawWindowImage() {
  tagTXTLAYOUT* layout = currentLayout;
  if (!windowShown || !layout || !layout->Frame) return;
  // With its own surface, the layout has just that surface reset to the bare frame;
  // RedrawTextSurface brings it to the screen.
  if (layout->Surface) {
    box.CopyUnitRaw(layout->Surface.get(), layout->Frame);
    return;
  }
  CompositeOverBg(layout->Frame, layout->FrameX, layout->FrameY);
  OnWindowDrawn.Fire(this);
}

void TScnPlay::ToggleMessageWindow() {
  if (!noWindowMode && !windowImageShown) return;
  if (windowHidden) {
    windowHidden = false;
    // "Msg" was filled with the whole screen on hiding, so window and text return without a new
    // layout.
    box.Blit(nullptr, msgSurface, 0, 0);
    windowShown = true;
    OnWindowMenuShow.Fire(true);
    HitTest(mouseX, mouseY);
  } else {
    windowHidden = true;
    if (noWindowMode) HideClickCursor();
    // The cursors must go before the screen is saved to "Msg", or their image would come back with
    // the window. The save in turn must come before "Bg" covers the screen.
    HidePageCursor();
    box.CopyUnit(msgSurface, nullptr);
    box.Blit(nullptr, bgSurface, 0, 0);
    windowShown = false;
    OnWindowMenuShow.Fire(false);
  }
  OnWindowShown.Fire(windowShown);
  dirty = true;
  Present();
}
