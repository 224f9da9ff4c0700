#include "platform/window/x11_window_manager.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <vector>

// Last: Xlib defines macros (None, Bool, Status) that clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace platform {
namespace {

// The values of a 32-bit property of window; empty when it or the window is missing.
std::vector<unsigned long> Property(Display* display, ::Window window, const char* name,
                                    Atom type) {
  Atom actual_type = 0;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> values;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                         &actual_type, &format, &count, &after, &data) == Success &&
      data && actual_type == type && format == 32) {
    const auto* longs = reinterpret_cast<const unsigned long*>(data);
    values.assign(longs, longs + count);
  }
  if (data) XFree(data);
  return values;
}

int IgnoreError(Display*, XErrorEvent*) {
  return 0;
}

bool ManagerDoesFullScreen(Display* display) {
  const ::Window root = DefaultRootWindow(display);
  // A running manager names a window of its own on the root, and that window names itself;
  // one that has gone leaves the root naming a window that is gone.
  const std::vector<unsigned long> check =
      Property(display, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.size() != 1) return false;
  const std::vector<unsigned long> self =
      Property(display, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (self.size() != 1 || self[0] != check[0]) return false;
  const Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False);
  for (unsigned long supported : Property(display, root, "_NET_SUPPORTED", XA_ATOM))
    if (supported == full_screen) return true;
  return false;
}

}  // namespace

bool WindowManagerDoesFullScreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  Display* display = info.info.x11.display;
  // The manager's window may be gone: that error is an answer, not the end of the program.
  XSync(display, False);
  const auto previous = XSetErrorHandler(IgnoreError);
  const bool does = ManagerDoesFullScreen(display);
  XSync(display, False);
  XSetErrorHandler(previous);
  return does;
}

}  // namespace platform
