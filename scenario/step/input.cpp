// Input as the host forwards it. Presses and moves are only stored here: the next Step
// handles them, a press also when its release came first. Keys act at once.
#include "graphics/menu/menuman.h"
#include "scenario/core/scnplay.h"

namespace {

// Virtual-key codes.
constexpr int kKeyEnter = 13;
constexpr int kKeyCtrl = 17;
constexpr int kKeySpace = 32;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyPad0 = 96;
constexpr int kKeyPad2 = 98;
constexpr int kKeyPad8 = 104;

}  // namespace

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
    case kKeyCtrl:
      if (windowHidden) return;
      StartSkip();
      if (playState == psClickWait || playState == psPageWait || playState == psCornerCursorWait)
        Advance();
      return;
    case kKeyDown:
    case kKeyPad2:
      if (choosing) FocusNextButton();
      return;
    case kKeyUp:
    case kKeyPad8:
      if (choosing) FocusPrevButton();
      return;
    case kKeyPad0:
      if (choosing) ClickButton();
      return;
    case kKeyEnter:
    case kKeySpace:
      if (key == kKeyEnter && choosing)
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
  if (running && key == kKeyCtrl) StopSkip();
}
