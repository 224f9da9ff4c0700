// The settings the host applies and the backlog reset.
#include <algorithm>

#include "scenario/core/scnplay.h"

namespace {

// Speeds and waits: -1 stays, below it 0, above 100 100.
int ClampSpeed(int value) {
  if (value < -1) return 0;
  return std::min(value, 100);
}

}  // namespace

// The typed-character count restarts and the skip flag drops with the new speed; SetAutoTextSpeed
// and SetAutoWait do the same.
void TScnPlay::SetTextSpeed(int value) {
  textSpeed = ClampSpeed(value);
  typedChars = 0;
  skipThisFrame = false;
}

void TScnPlay::SetAutoTextSpeed(int value) {
  autoTextSpeed = ClampSpeed(value);
  typedChars = 0;
  skipThisFrame = false;
}

void TScnPlay::SetAutoWait(int value) {
  autoWait = ClampSpeed(value);
  typedChars = 0;
  skipThisFrame = false;
}

void TScnPlay::SetSpareWait(int value) {
  // Unlike the other clamped setters, this one leaves the typing progress alone.
  spareWait = ClampSpeed(value);
}

void TScnPlay::SetTransitionMode(int value) {
  transitionMode = std::clamp(value, 0, 2);
}

void TScnPlay::SetAutoMode(bool on) {
  autoMode = on;
}

void TScnPlay::SetSkipReadOnly(bool on) {
  if (!on) {
    readOnlySkip = false;
    return;
  }
  readOnlySkip = true;
  // Only style 0 acts at once, even leaving a page wait through Advance; with other styles only
  // the flag changes.
  if (readSkipStyle == 0) {
    skipThisFrame = true;
    currentSpeed = 0;
    if (playState == psPageWait) Advance();
  }
}

void TScnPlay::SetPaused(bool on) {
  // Without this return, a repeated resume would drop a click and hit-test again.
  if (on == paused) return;
  paused = on;
  if (!on) {
    DropClick();
    HitTest(mouseX, mouseY);
  }
}

void TScnPlay::ClearBacklog() {
  // The line bytes stay in the buffer.
  backlogHead = 0;
  backlogCount = 0;
}
