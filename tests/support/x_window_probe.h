// Reads an SDL window's pixels back from the X server, for the window tests that run under
// xvfb-run. Header only: the test support library itself has no window. Include it after every
// other header: Xlib defines macros (None, Bool, Status) that clash with names elsewhere.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdint>
#include <optional>

#include "tests/support/x11_pixels.h"

namespace testkit {

class XWindowProbe {
 public:
  static constexpr int kAttempts = 60;
  static constexpr int kAttemptDelayMs = 50;

  // Finds the X window of an SDL window; false when it is not on X11.
  bool Attach(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display_ = info.info.x11.display;
    window_ = info.info.x11.window;
    XSetErrorHandler(IgnoreXError);
    return true;
  }

  // Waits until the window is mapped and viewable; false when it does not become so.
  bool WaitUntilViewable() {
    for (int i = 0; i < kAttempts * 2; ++i) {
      SDL_PumpEvents();
      XWindowAttributes attributes{};
      if (XGetWindowAttributes(display_, window_, &attributes) &&
          attributes.map_state == IsViewable)
        return true;
      SDL_Delay(kAttemptDelayMs);
    }
    return false;
  }

  // The window's pixel at (x, y) as 0xRRGGBB, or nothing when it cannot be read yet.
  std::optional<uint32_t> ReadPixel(int x, int y) {
    return ReadWindowPixel(display_, window_, x, y);
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

}  // namespace testkit
