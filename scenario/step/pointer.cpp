// The stored pointer events, handled at the start of every pass of Step: the move first,
// then the press, in a fixed order of receivers.
#include "graphics/menu/menuman.h"
#include "scenario/core/scnplay.h"
#include "scenario/text/backlog_scroller.h"

void TScnPlay::ProcessHover() {
  if (!hoverPending) return;
  hoverPending = false;
  if (!running) return;
  if (backlogMode) {
    if (backlogScroller && backlogScroller->MouseMove(nullptr, clickShift, mouseX, mouseY)) {
      if (backlogScroller->IsItemDirty(backlog_scroller::kSlider)) DrawBacklogPage();
      // The page may have replaced the scroller.
      if (backlogScroller) backlogScroller->Draw();
      dirty = true;
    } else if (HitTestVoiceButtons(mouseX, mouseY)) {
      // A redraw asked for earlier stays asked for.
      dirty = true;
    }
    return;
  }
  if (paused) return;
  if (scriptMenu && scriptMenu->MouseMove(this, clickShift, mouseX, mouseY)) {
    dirty = true;
    if (scriptMenu2) scriptMenu2->Draw();
  }
  if (scriptMenu2 && scriptMenu2->MouseMove(this, clickShift, mouseX, mouseY)) dirty = true;
  HitTest(mouseX, mouseY);
}

void TScnPlay::ProcessClick() {
  if (!clickPending && !quickClick) return;
  const bool released = quickClick;  // the button is up already
  DropClick();
  const int button = clickButton;
  const uint32_t shift = clickShift;
  const int x = mouseX;
  const int y = mouseY;
  const bool right = button == menu::kRightButton;
  if (!running) return;
  if (ClickTakenByHeldState(right)) return;
  if (backlogMode) {
    ClickInBacklog(button, shift, x, y, released);
    return;
  }
  if (paused) return;
  if (right && RightClickStopsSkipping()) return;
  if (playState == psTransition || playState == psScreenEffect) return;
  ClickOnPage(button, shift, x, y);
}

bool TScnPlay::ClickTakenByHeldState(bool right) {
  if (playState == psHostWait) {
    if (right) {
      OnHostWait.Ask(0, "0");
      playState = psRunScript;
    }
    return true;
  }
  if (playState == psFrameAnimation) {
    if (right) {
      StopTx0();
      playState = psRunScript;
    }
    return true;
  }
  return false;
}

void TScnPlay::ClickInBacklog(int button, uint32_t shift, int x, int y, bool released) {
  if (button == menu::kRightButton) {
    CloseBacklog();
    return;
  }
  if (backlogScroller && backlogScroller->MouseDown(nullptr, button, shift, x, y)) {
    if (backlogScroller) {
      // A press released before this Step ends here, so that no slider drag outlives it.
      if (released) ReleaseScroller(button, shift, x, y);
      backlogScroller->Draw();
      // The line arrows repeat at every pass while the button is held.
      if (!released && (backlogScroller->Focus == backlog_scroller::kNextLine ||
                        backlogScroller->Focus == backlog_scroller::kPreviousLine))
        clickPending = clickRepeat = true;
    }
    dirty = true;
    return;
  }
  ReplayBacklogVoice();
}

bool TScnPlay::RightClickStopsSkipping() {
  if (readSkipStyle == 0 && readOnlySkip) {
    readOnlySkip = false;
    OnReadSkipCancel.Fire(0);
    return true;
  }
  if (skipMode) {
    SetSkip(false);
    return true;
  }
  return false;
}

void TScnPlay::ClickOnPage(int button, uint32_t shift, int x, int y) {
  // The menus' click handlers are the buttons' concern; a handler may free either menu.
  if (scriptMenu) scriptMenu->MouseDown(this, button, shift, x, y);
  if (scriptMenu2) scriptMenu2->MouseDown(this, button, shift, x, y);

  if (button == menu::kLeftButton) {
    if (windowHidden) {
      ToggleMessageWindow();
    } else if (focusedButton) {
      if (OnButtonClick.Ask(0, focusedButton) == 0) ClickButton();
    } else if (hoveredLink) {
      ClickLink();
    } else {
      Advance();
    }
    return;
  }
  if (disableUnseenItems || scriptMenu) return;
  if (button == menu::kRightButton && playState != psChoiceWait && currentWindow &&
      currentWindow->layoutId == 0)
    ToggleMessageWindow();
}
