// Input as the host forwards it. Presses and moves are only stored here: the next Step
// handles them, a press also when its release came first. Keys act at once.
#include "graphics/menu/menuman.h"
#include "platform/window/window_input.h"
#include "scenario/core/scnplay.h"

namespace vk = platform::vk;

void TScnPlay::MouseDown(int button, uint32_t shift, int x, int y) {
  if (ignoreNextClick) {
    // The press that follows a load is swallowed.
    ignoreNextClick = false;
    DropClick();
    return;
  }
  clickButton = static_cast<uint8_t>(button);
  clickShift = shift;
  mouseX = x;
  mouseY = y;
  clickPending = true;
  clickRepeat = quickClick = false;
}

void TScnPlay::MouseUp(int button, uint32_t shift, int x, int y) {
  // A tap, or a fast click, is released before the next Step takes its press: the press is
  // still taken there, once, and the scroller is given the release after it.
  if (clickPending && !clickRepeat) {
    quickClick = true;
    clickPending = false;
    return;
  }
  clickPending = clickRepeat = false;  // a line arrow stops repeating
  ReleaseScroller(button, shift, x, y);
}

void TScnPlay::ReleaseScroller(int button, uint32_t shift, int x, int y) {
  if (backlogMode && backlogScroller && backlogScroller->MouseUp(nullptr, button, shift, x, y)) {
    backlogScroller->Draw();
    dirty = true;
  }
}

void TScnPlay::DropClick() {
  clickPending = clickRepeat = quickClick = false;
}

void TScnPlay::MouseMove(uint32_t shift, int x, int y) {
  mouseX = x;
  mouseY = y;
  clickShift = shift;
  hoverPending = true;
}

void TScnPlay::KeyDown(int key, uint32_t /*shift*/) {
  // A paused player takes no keys: screens over the game pass on the keys they leave, and
  // they must not turn pages or start skipping behind them.
  if (!running || backlogMode || paused) return;
  const bool choosing = playState == psChoiceWait;
  switch (key) {
    case vk::kCtrl:
      if (windowHidden) return;
      StartSkip();
      if (playState == psClickWait || playState == psPageWait || playState == psCornerCursorWait)
        Advance();
      return;
    case vk::kDown:
    case vk::kNumpad2:  // the keypad's arrows, with NumLock on
      if (choosing) FocusNextButton();
      return;
    case vk::kUp:
    case vk::kNumpad8:
      if (choosing) FocusPrevButton();
      return;
    case vk::kNumpad0:
      if (choosing) ClickButton();
      return;
    case vk::kEnter:
    case vk::kSpace:
      if (key == vk::kEnter && choosing)
        ClickButton();
      else if (!choosing && !windowHidden)
        Advance();
      return;
    default:
      return;
  }
}

void TScnPlay::KeyUp(int key, uint32_t /*shift*/) {
  // Releasing Ctrl stops skipping even while paused.
  if (running && key == vk::kCtrl) StopSkip();
}
