// Reads an SDL window's pixels back from the X server, for the window tests that run under
// xvfb-run. Header only: the test support library itself has no window. Include it after every
// other header: Xlib defines macros (None, Bool, Status) that clash with names elsewhere.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <optional>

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
    // Xlib ends the process on a protocol error unless a handler takes it; an image read from
    // a window that is not yet viewable fails with one, and the tests simply try again.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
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
    XSync(display_, False);
    XImage* image = XGetImage(display_, window_, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    auto channel = [&](unsigned long mask) {
      return static_cast<uint32_t>((pixel & mask) >> std::countr_zero(mask)) & 0xFF;
    };
    const uint32_t rgb = channel(image->red_mask) << 16 | channel(image->green_mask) << 8 |
                         channel(image->blue_mask);
    XDestroyImage(image);
    return rgb;
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
};

}  // namespace testkit
