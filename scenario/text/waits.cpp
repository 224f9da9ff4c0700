// Waiting for the reader: the click wait after "/c" (state 11), the page wait (state 12)
// and the corner-cursor wait (state 18), each with its cursor animation, and the auto mode's
// countdown that also waits for the voice to end.
#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"

namespace {

constexpr int kClickCursorGap = 8;       // pixels between the text and the click cursor
constexpr int kAutoClickCountdown = 15;  // the click wait's countdown in auto mode
constexpr int kCornerInset = 48;         // the corner cursor's distance from the screen edge

void Start(SOANM& cursor, int x, int y) {
  cursor.X = x;
  cursor.Y = y;
  cursor.FrameIndex = 0;
  cursor.Wait = 0;
}

}  // namespace

void TScnPlay::GetCursorPosition(tagTXTLAYOUT* layout, int& x, int& y) const {
  x = y = 0;
  if (!layout) return;
  y = layout->PenY;
  if (layout->Column < 2 * layout->Columns) {
    x = layout->PenX;
  } else {  // the line is full: the start of the next one
    x = layout->LineStartX;
    y = layout->PenY + layout->LineSpacing - layout->Font.Height;
  }
  // The pen is on the screen already unless the text goes to the layout's own surface.
  if (layout->Surface) {
    x += layout->FrameX;
    y += layout->FrameY;
  }
}

void TScnPlay::ClickWait() {
  tagTXTLAYOUT* layout = currentLayout;
  if (!layout) return;
  if (clickCursor && !skipThisFrame) {
    if (ClickCursorHidden()) {
      int x, y;
      GetCursorPosition(layout, x, y);
      // The cursor is erased from "Msg": it must hold the window as it stands now, with the
      // text typed so far, or erasing the cursor leaves whatever "Msg" held last in its place.
      // A cursor whose animation stopped starts again in the same wait: it is still on the
      // screen, and the wait's auto countdown goes on (restarting it would hold auto mode at
      // this wait for good).
      const bool first = !clickCursorShown;
      if (first) box.CopyUnit(msgSurface, nullptr);
      Start(*clickCursor, x + kClickCursorGap, y);
      clickCursorShown = true;
      box.EraseSource = msgSurface;
      if (first) countdown = autoMode ? kAutoClickCountdown : 0;
    }
    box.StepAnim(clickCursor.get());
    dirty = true;
  }
  if (!autoMode || IsVoicePlaying()) return;
  if (countdown != 0) {
    --countdown;
    return;
  }
  countdown = 4;
  Advance();
  HideClickCursor();
}

void TScnPlay::PageWait() {
  tagTXTLAYOUT* layout = currentLayout;
  if (!layout) return;
  layout->Line = 0;
  if (skipThisFrame) HidePageCursor();
  if (pageCursor && !skipThisFrame) {
    if (PageCursorHidden()) {
      // As for the click cursor: a stopped animation starting again is the same wait.
      const bool first = !pageCursorShown;
      Start(*pageCursor, box.ColumnX(layout, layout->Columns - 1),
            box.LineY(layout, layout->Lines - 1));
      pageCursorShown = true;
      box.CopyUnit(msgSurface, nullptr);
      box.EraseSource = msgSurface;
      if (first) {
        countdown = autoMode ? 2 * autoWait : 0;
        OnWaitStart.Fire(this);
      }
    }
    if (stepDraws) box.StepAnim(pageCursor.get());
    dirty = true;
  }
  tagWINDOWREC* window = currentWindow;
  if (autoMode) {
    bool ends = false;
    if (IsVoicePlaying()) {
      if (countdown > 0) --countdown;
    } else {
      if (countdown != 0) --countdown;
      ends = countdown == 0;
    }
    if (ends) {
      playState = psRunScript;
      currentSpeed = autoMode ? autoTextSpeed : textSpeed;
      ForgetVoice();
      HidePageCursor();
      if (window) {
        window->speakerName[0] = '\0';
        window->writePos = 0;
        window->textCount = 0;
      }
      layout->Speaker.clear();
      layout->Line = 0;
      layout->Column = 0;
    }
  }
  if (skipThisFrame) {
    playState = psRunScript;
    ForgetVoice();
    layout->Speaker.clear();
    layout->Line = 0;
    layout->Column = 0;
    if (window) {
      window->speakerName[0] = '\0';
      window->textCount = 0;
    }
  }
}

void TScnPlay::CornerCursorWait() {
  if (!pageCursor) return;
  if (PageCursorHidden()) {
    Start(*pageCursor, screenWidth - kCornerInset, screenHeight - kCornerInset);
    pageCursorShown = true;
    box.CopyUnit(msgSurface, nullptr);
    box.EraseSource = msgSurface;
  }
  box.StepAnim(pageCursor.get());
  dirty = true;
}
