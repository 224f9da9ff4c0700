// Leaving a wait: by itself (skip, auto mode, the end of a countdown) or by the reader
// (a click, Enter or Space, the wheel, a chosen script-menu item).
#include <algorithm>

#include "graphics/anim/soanm.h"
#include "graphics/engine/dibbox.h"
#include "graphics/text/txtlayout.h"
#include "scenario/core/scnplay.h"

void TScnPlay::LeaveClickWait() {
  if (clickCursor) box.EraseAnim(clickCursor.get());
  clickCursorShown = false;
}

void TScnPlay::LeavePageWait() {
  if (pageCursor) box.EraseAnim(pageCursor.get());
  pageCursorShown = false;
  if (currentLayout) {
    currentLayout->Line = 0;
    currentLayout->Column = 0;
    currentLayout->Speaker.clear();
  }
  const int32_t index = scnState.curWindow;
  if (index >= 0 && index < tagSCNSTATE::kWindows) {
    tagWINDOWREC& window = scnState.windows[index];
    window.textCount = 0;
    window.writePos = 0;  // the next page is written from the start of the field
    window.speakerName[0] = '\0';
  }
}

void TScnPlay::ResumeScript() {
  playState = psRunScript;
  typedChars = 0;
  if (currentLayout) currentLayout->Column = 0;  // the typing position in the text
  running = true;
  currentSpeed = autoMode ? autoTextSpeed : textSpeed;
  skipThisFrame = false;
}

void TScnPlay::ContinueAfterWait() {
  ForgetVoice();  // the voice itself plays on
  if (playState == psClickWait || playState == psCornerCursorWait) {
    LeaveClickWait();
    if (currentLayout) ++currentLayout->Line;
  } else if (playState == psPageWait) {
    LeavePageWait();
  }
  ResumeScript();
  if (!noWindowMode && currentLayout) currentLayout->Line = 0;
  OnWaitEnd.Fire(this);
}

void TScnPlay::Advance() {
  std::fill_n(currentVoice.begin(), 4, uint8_t{0});
  if (playState == psCountdown) {
    countdown = std::min(countdown, 2);
    return;
  }
  if (playState == psClickWait || playState == psCornerCursorWait) {
    ForgetVoice();
    LeaveClickWait();
    playState = psIdle;
    OnWaitEnd.Fire(this);
  } else if (playState == psPageWait) {
    ForgetVoice();
    LeavePageWait();
    dirty = true;
    playState = psIdle;
    OnWaitEnd.Fire(this);
  }
  // The state is read again: the hook may have changed it.
  if (playState == psIdle) {
    ForgetVoice();
    ResumeScript();
    StopVoice();
    OnWaitEnd.Fire(this);
  } else if (playState == psTyping) {
    // The rest of the page comes at the next typing step.
    skipThisFrame = true;
    currentSpeed = 0;
  }
}

void TScnPlay::FinishTyping() {
  if (playState != psTyping) return;
  const int32_t speed = currentSpeed;
  currentSpeed = 0;
  TypeText();
  currentSpeed = speed;
}
