// Reading a window's pixels back from the X server, for the tests that run under xvfb-run.
// Include it last: Xlib defines macros (None, Bool, Status) that clash with other headers.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <cstdint>
#include <optional>

namespace testkit {

// Xlib ends the process on a protocol error unless a handler takes it; an image read from a
// window that is not yet viewable fails with one, and the test simply tries again. Install
// with XSetErrorHandler.
inline int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The window's pixel at (x, y) as 0xRRGGBB, or nothing when it cannot be read yet.
inline std::optional<uint32_t> ReadWindowPixel(Display* display, ::Window window, int x, int y) {
  XSync(display, False);
  XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return std::nullopt;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  auto channel = [&](unsigned long mask) {
    return static_cast<uint32_t>((pixel & mask) >> std::countr_zero(mask)) & 0xFF;
  };
  const uint32_t rgb =
      channel(image->red_mask) << 16 | channel(image->green_mask) << 8 | channel(image->blue_mask);
  XDestroyImage(image);
  return rgb;
}

}  // namespace testkit
