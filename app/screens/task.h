// TTask: a full-screen screen object outside the running scenario (the title screen or the
// extras screen). The main window owns at most one, starts it right after making it, feeds it
// the mouse, and marks it inactive while a panel, dialog or the score screen lies over it.
#pragma once

#include <cstdint>

#include "platform/window/window_handler.h"

class TTask {
 public:
  TTask() = default;
  virtual ~TTask() = default;
  TTask(const TTask&) = delete;
  TTask& operator=(const TTask&) = delete;

  virtual void Start() {}
  virtual void Reserved2() {}
  // Draws the screen again (after a movie started from it has ended).
  virtual void Paint() {}
  // Each answers whether the screen took the event; the main window then stops routing it.
  virtual bool MouseMove(void* /*sender*/, platform::ShiftState /*shift*/, int /*x*/, int /*y*/) {
    return false;
  }
  virtual bool MouseDown(void* /*sender*/, platform::MouseButton /*button*/,
                         platform::ShiftState /*shift*/, int /*x*/, int /*y*/) {
    return false;
  }
  virtual bool MouseUp(void* /*sender*/, platform::MouseButton /*button*/,
                       platform::ShiftState /*shift*/, int /*x*/, int /*y*/) {
    return false;
  }
  virtual bool KeyDown(void* /*sender*/, int& /*key*/, platform::ShiftState /*shift*/) {
    return false;
  }
  virtual bool KeyUp(void* /*sender*/, int& /*key*/, platform::ShiftState /*shift*/) {
    return false;
  }
  virtual void Reserved9() {}
  // While inactive, another layer covers the screen and its mouse input is ignored.
  virtual void SetInactive(bool inactive) { inactive_ = inactive ? 1 : 0; }

  bool Inactive() const { return inactive_ != 0; }

 protected:
  uint8_t inactive_ = 0;
};
