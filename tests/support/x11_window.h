// What tests on the X server ask of a window as a window manager would: its title, and the
// close request of its close button. Include it last, after x11_pixels.h if both are used:
// Xlib defines macros (None, Bool, Status) that clash with other headers.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace testkit {

// A window's title as the window manager reads it (UTF-8).
inline std::string NetWmName(Display* display, ::Window window) {
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 256,
                         False, XInternAtom(display, "UTF8_STRING", False), &type, &format, &count,
                         &after, &data) == Success &&
      data) {
    name.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
  }
  while (!name.empty() && name.back() == '\0') name.pop_back();  // some writers count the NUL
  return name;
}

// What the window manager sends for the window's close button.
inline void SendCloseRequest(Display* display, ::Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}

}  // namespace testkit
