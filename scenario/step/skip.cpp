// Skip mode: switched by the host, by Ctrl, and by the script's end and unread text.
#include "scenario/core/scnplay.h"

void TScnPlay::SetSkip(bool on) {
  if (!running) return;
  if (!on) {
    skipMode = false;
    NotifySkipChanged();
    return;
  }
  if (readSkipStyle != 0 && readOnlySkip && !textRead) return;  // unread text is not skipped
  if (skipMode) return;
  StopVoice();
  skipMode = true;
  NotifySkipChanged();
}

void TScnPlay::NotifySkipChanged() {
  if (OnMainWindowChanged.Bound() && windowShown && currentWindow && currentWindow->layoutId == 0)
    OnMainWindowChanged.Fire(this);
}

void TScnPlay::StartSkip() {
  if (readSkipStyle != 0 && readOnlySkip && !textRead) return;
  StopVoice();
  SetSkip(true);
  NotifySkipChanged();
}

void TScnPlay::StopSkip() {
  SetSkip(false);
  NotifySkipChanged();
}
